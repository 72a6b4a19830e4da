/*
 * Shows a remote or local picture inside a touchable node and fits it to the node's size.
 * initWithAddress either records a file path or leaves a pending address, and the static
 * onImageLoaded later turns that address into a path. From there showImageFile picks one of two
 * branches, a sprite through loadImage or an animated node through showGifImage, and both finish
 * in setContentSize, which does the fitting. That method relies on m_gifShown and m_pictureSize,
 * so both must be set before it runs. A static set of live buttons links the instances to the
 * image manager's callbacks.
 */
#include "Classes/UIModule/GeneralModule/NetImgButton.h"

#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/Gif/InstantGif.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "engine/core/EventMouse.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

std::unordered_set<NetImgButton*> NetImgButton::s_liveButtons;

namespace {

// The match ignores case and position, so an address with a query after the extension, such as
// a.gif?x=1, counts too.
bool namesGif(const std::string& text)
{
    return ToUpperString(text).find(".GIF") != std::string::npos;
}

// The name of the file a path names (a bare name is one already).
std::string fileNameOf(const std::string& path)
{
    const std::string name = BinaryReader::GetFileName(path);
    return name.empty() ? path : name;
}

TextureCache* textureCache()
{
    return Director::getInstance()->getTextureCache();
}

}  // namespace

NetImgButton* NetImgButton::create(const std::string& address, const Size& size, int sizeMode, bool small)
{
    auto* button = new NetImgButton();
    return autoreleasedIf(button, button->initWithAddress(address, size, sizeMode, small));
}

NetImgButton::NetImgButton()
{
    setTouchState(kStateNotWanted);
    setMouseState(kStateNotWanted);
    // One pair of listeners serves all the buttons, keyed by the set's address: the first button
    // registers it and the last one to go removes it.
    if (s_liveButtons.empty()) {
        InternetImageManager::setListener(&s_liveButtons, &NetImgButton::onImageLoaded);
        InternetImageManager::setFailureListener(&s_liveButtons, &NetImgButton::onImageDropped);
    }
    s_liveButtons.insert(this);
}

NetImgButton::~NetImgButton()
{
    s_liveButtons.erase(this);
    if (s_liveButtons.empty()) {
        InternetImageManager::setListener(&s_liveButtons, nullptr);
        InternetImageManager::setFailureListener(&s_liveButtons, nullptr);
    }
}

bool NetImgButton::initWithAddress(const std::string& address, const Size& size, int sizeMode, bool small)
{
    if (!Node::init())
        return false;
    m_sizeMode = sizeMode;
    m_small = false;
    // No picture exists yet, so this only sets the node's size. It has to come before
    // showImageFile, because loadImage reads the size back to fit the picture.
    setContentSize(size);

    const std::string trimmed = TrimSpaces(address);
    if (!IsWebAddress(trimmed)) {
        if (!FileUtils::getInstance()->isFileExist(trimmed))
            return false;
        // A local file is only remembered here, unlike a cached web picture; it is drawn once
        // showImageFile is called.
        m_pictureFile = trimmed;
        return true;
    }
    // A GIF has no small variant: looking for one would never find the
    // cached GIF and download it again for every button.
    m_small = small && !namesGif(trimmed);
    const std::string cached = getImageCachePath(trimmed, m_small);
    if (BinaryReader::IsFileExist(cached)) {
        m_pictureFile = cached;
        // This runs before create returns, so a shown callback set on the returned button does not
        // hear of this first showing.
        showImageFile();
        return true;
    }
    // Buttons are matched by the plain address even when the small picture is the one queued;
    // m_small then selects which cache path to look up on arrival.
    m_pendingAddress = trimmed;
    if (m_small) {
        m_smallAddress = trimmed + InternetImageManager::kLiteSuffix;
        InternetImageManager::getInstance()->loadImage(m_smallAddress);
    } else {
        InternetImageManager::getInstance()->loadImage(trimmed);
    }
    return true;
}

void NetImgButton::onImageLoaded(const std::string& address, Image* image)
{
    // A button that waits for nothing has an empty pending address, so an empty address would
    // match all of those.
    if (address.empty())
        return;
    // Buttons may come and go while a picture is shown: walk a copy, and
    // only buttons still alive.
    const std::vector<NetImgButton*> buttons(s_liveButtons.begin(), s_liveButtons.end());
    for (NetImgButton* button : buttons) {
        if (s_liveButtons.count(button) == 0 || button->m_pendingAddress != address)
            continue;
        const std::string cached = getImageCachePath(button->m_pendingAddress, button->m_small);
        // Without the file on disk the button keeps its pending address and goes on waiting.
        if (!BinaryReader::IsFileExist(cached))
            continue;
        button->m_pictureFile = cached;
        // Cleared before the picture is shown, so the shown callback already finds the button no
        // longer waiting.
        button->m_pendingAddress.clear();
        if (image) {
            button->removeGifNode();
            // setContentSize chooses the node to fit by this flag, so it must be false before
            // loadImage runs.
            button->m_gifShown = false;
            button->loadImage(image);
        } else {
            button->showImageFile();
        }
    }
}

void NetImgButton::onImageDropped(const std::string& address)
{
    const std::vector<NetImgButton*> buttons(s_liveButtons.begin(), s_liveButtons.end());
    for (NetImgButton* button : buttons) {
        if (s_liveButtons.count(button) == 0 || address.empty() || button->m_pendingAddress != address)
            continue;
        button->m_pendingAddress.clear();
        button->onDownloadFailed();
    }
}

void NetImgButton::showImageFile()
{
    if (m_pictureFile.empty())
        return;
    // Only the file name is tested, so a folder with .gif in its name does not turn a still
    // picture into a GIF.
    if (!namesGif(fileNameOf(m_pictureFile))) {
        removeGifNode();
        m_gifShown = false;
        loadImage(nullptr);
    } else {
        removePictureSprite();
        m_gifShown = true;
        showGifImage();
    }
}

void NetImgButton::loadImage(Image* image)
{
    // An existing sprite is reused and takes its texture from the picture file, whether or not a
    // decoded image was passed. Resetting the rectangle to the whole texture makes the sprite
    // report the picture's own size again instead of the last fitted one.
    if (m_pictureSprite) {
        Texture2D* texture = textureCache()->addImage(m_pictureFile, true);
        if (!texture) {
            removePictureSprite();
            return;
        }
        m_pictureSprite->setTexture(texture);
        m_pictureSprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    } else {
        Texture2D* texture = image ? textureCache()->addImageObject(image, m_pictureFile) : nullptr;
        if (texture)
            m_pictureSprite = Sprite::createWithTexture(texture);
        else if (!image)
            m_pictureSprite = Sprite::create(m_pictureFile);
        // Falls back to the cached small copy when the full picture gives no sprite. A small
        // button skips this, as its picture file is the small variant already.
        if (!m_pictureSprite && !m_small)
            loadSmallFromCache();
        if (!m_pictureSprite)
            return;
        addChild(m_pictureSprite, 1);
    }
    // Taken before any fitting, since setContentSize computes from the picture's natural size.
    m_pictureSize = m_pictureSprite->getContentSize();
    m_pictureSprite->setAnchorPoint(Vec2::ZERO);
    m_pictureSprite->setPosition(0, 0);
    if (Texture2D* texture = m_pictureSprite->getTexture())
        texture->setAntiAliasTexParameters();
    // The height passed here is provisional: setContentSize works out the final one from the
    // picture's proportions. The other modes keep the node's size, so the picture is centred in
    // it.
    if (m_sizeMode == kFitWidth) {
        setContentSize(Size(getContentSize().width, m_pictureSize.height));
    } else {
        m_pictureSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pictureSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        setContentSize(getContentSize());
    }
    if (m_shownCallback)
        m_shownCallback(this);
}

void NetImgButton::loadSmallFromCache()
{
    const std::string small = smallCopyPath();
    // A texture already in memory is used first, which spares reading the file.
    if (Texture2D* texture = textureCache()->getTextureForKey(small))
        m_pictureSprite = Sprite::createWithTexture(texture);
    else if (BinaryReader::IsFileExist(small))
        m_pictureSprite = Sprite::create(small);
}

Texture2D* NetImgButton::getSmallTexture()
{
    const std::string small = smallCopyPath();
    if (Texture2D* texture = textureCache()->getTextureForKey(small))
        return texture;
    return BinaryReader::IsFileExist(small) ? textureCache()->addImage(small, true) : nullptr;
}

std::string NetImgButton::smallCopyPath() const
{
    return FileUtils::getInstance()->getWritablePath() + InternetImageManager::kLiteCacheFolder +
           fileNameOf(m_pictureFile);
}

void NetImgButton::showGifImage()
{
    removeGifNode();
    m_gifNode = InstantGif::create(m_pictureFile);
    if (!m_gifNode)
        return;
    m_pictureSize = m_gifNode->getContentSize();
    m_gifNode->setAnchorPoint(Vec2::ZERO);
    m_gifNode->setPosition(0, 0);
    addChild(m_gifNode, 1);
    // By width, the GIF is fitted to the button's current width. In the other modes the button
    // becomes a square of 100 scaled units, whatever size was asked for at creation.
    if (m_sizeMode == kFitWidth)
        setContentSize(getContentSize());
    else
        setContentSize(Size(100 * Quorvan::UIScale, 100 * Quorvan::UIScale));
    if (m_shownCallback)
        m_shownCallback(this);
}

void NetImgButton::setContentSize(const Size& size)
{
    Sprite* fitted = m_gifShown ? static_cast<Sprite*>(m_gifNode) : m_pictureSprite;
    if (!fitted) {
        Node::setContentSize(size);
        return;
    }
    const float iw = m_pictureSize.width;
    const float ih = m_pictureSize.height;
    switch (m_sizeMode) {
    case kCropFitHeight:
        // For example, a 200x300 picture in a 100x100 button keeps its top 200x200 and is scaled
        // by 100/200 = 0.5. A picture no wider than the button and no taller than it is wide stays
        // at its natural size.
        if (iw > size.width || ih > iw) {
            fitted->setTextureRect(Rect(0, 0, iw, std::trunc(std::min(iw, ih))));
            fitted->setScale(iw > 0 ? size.height / iw : 1.0f);
        } else {
            fitted->setContentSize(Size(iw, ih));
        }
        Node::setContentSize(size);
        break;
    case kFitWidth: {
        // Pictures are only ever shrunk: 400x300 in a button 200 wide becomes 200x150 and the
        // button 150 high, while 100x80 keeps its size and the button becomes 200x80.
        const Size shown = iw > size.width ? Size(size.width, ih / iw * size.width) : Size(iw, ih);
        fitted->setContentSize(shown);
        Node::setContentSize(Size(size.width, shown.height));
        break;
    }
    case kStretch:
        fitted->setContentSize(size);
        Node::setContentSize(size);
        break;
    default:
        break;
    }
}

void NetImgButton::updateImageSize(const Size& size)
{
    if (!m_pictureSprite) {
        APPLOG(applog::LOG_LEVEL_WARN, "m_pShowImg == nullptr");
        return;
    }
    const float iw = m_pictureSize.width;
    const float ih = m_pictureSize.height;
    // Reduces to pictures that are taller than wide, or square and wider than the target. A
    // 100x160 picture for 50x50 shows its top 100x100 at scale 0.5; a wide one is stretched to the
    // size instead.
    if ((iw > size.width || iw < ih) && iw <= ih) {
        m_pictureSprite->setTextureRect(Rect(0, 0, iw, iw));
        m_pictureSprite->setScale(iw > 0 ? size.height / iw : 1.0f);
    } else {
        m_pictureSprite->setContentSize(size);
    }
    m_pictureSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pictureSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void NetImgButton::pressZoomIn()
{
    // The flag follows the press even when the zoom animation is disabled.
    m_zoomed = true;
    if (!m_pressZoomEnabled)
        return;
    // Ends a zoom still running, so that two actions do not drive the scale at once. The target is
    // absolute: a base scale of 0.5 gives 0.54, however often this is called.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, kPressZoom * m_baseScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void NetImgButton::pressZoomOut()
{
    m_zoomed = false;
    if (!m_pressZoomEnabled)
        return;
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, m_baseScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

bool NetImgButton::onTouchBegan(Touch* touch, Event*)
{
    m_pressed = pressWithin(m_hitArea, touch, m_touchBeganPoint);
    if (m_pressed)
        pressZoomIn();
    return m_pressed;
}

// Sliding off the button undoes the zoom but keeps the press, so sliding back zooms in again and a
// release there still clicks.
void NetImgButton::onTouchMoved(Touch* touch, Event*)
{
    if (!m_pressed)
        return;
    const Vec2 point = touch->getLocation();
    if (hitTest(int(point.x), int(point.y)))
        pressZoomIn();
    else
        pressZoomOut();
}

void NetImgButton::onTouchEnded(Touch* touch, Event*)
{
    const Vec2 point = touch->getLocation();
    // The click runs before the press is reset, so isPressed is still true inside the click
    // callback.
    if (m_pressed && hitTest(int(point.x), int(point.y)))
        performClick();
    pressZoomOut();
    m_pressed = false;
}

void NetImgButton::onMouseMove(EventMouse* event)
{
    if (!isTouchListening() || !isVisible() || !isAncestorsVisible())
        return;
    if (hoverWithin(m_hitArea, event, true) && !isHovered())
        pressZoomOut();
}

void NetImgButton::performClick()
{
    if (m_clickCallback)
        m_clickCallback(this);
}

// The file path and pending address are kept, so showImageFile can bring the picture back and a
// download still under way will show when it arrives.
void NetImgButton::clearImage()
{
    removePictureSprite();
    removeGifNode();
}

void NetImgButton::removeGifNode()
{
    if (!m_gifNode)
        return;
    m_gifNode->removeFromParent();
    m_gifNode = nullptr;
}

void NetImgButton::removePictureSprite()
{
    if (!m_pictureSprite)
        return;
    m_pictureSprite->setVisible(false);
    m_pictureSprite->removeFromParent();
    // The parent's reference is gone after the removal, so the pointer must not outlive it; null
    // also tells loadImage to build a new sprite.
    m_pictureSprite = nullptr;
}
