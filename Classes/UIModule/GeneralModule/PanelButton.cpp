/*
 * Builds buttons from two overlaid state images, of which the hover state shows one, with an
 * optional caption frame and background. Each factory runs one initialiser, which adds the images
 * and records an image type; that type later decides how opacity and resizing work. Pointer entry
 * and exit swap the images, tint the skin images, run the hover callback and handle the tips. A
 * touch goes from onTouchBegan through optional dragging to onTouchEnded, which decides whether it
 * was a click, runs the click callback and counts the click for the delayed callback that
 * onDelayedTick runs.
 */
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Color4B.h"
#include "engine/core/Event.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kWhiteFrame = "whiteFrame.png";
// The button's own z-orders: state images over the caption frame and the
// caption background.
constexpr int kImageZ = 1;
constexpr int kCaptionZ = 0;
// The two colour rectangles stand where a plain child does.
constexpr int kColourRectZ = 0;
constexpr float kDelayedTickInterval = 0.1f;
// Ticks after a click at which a pending delayed callback is forgotten.
constexpr int kDelayedTickLimit = 20;

SpriteFrame* frameNamed(const std::string& name)
{
    // A null result is dealt with further on: addFrameImages fails on it, and giveFrame leaves the
    // current picture in place.
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Runs the initialisation on a new button; the button autoreleased, or null
// when the initialisation fails.
template <typename Init>
PanelButton* made(PanelButton* button, Init init)
{
    if (!init(button)) {
        // The new button holds a single reference, so this destroys it along with whatever the
        // initialiser had already added.
        button->release();
        return nullptr;
    }
    // The caller gets no reference of its own and must add the button to a parent or retain it.
    button->autorelease();
    return button;
}

// The frame for the sprite; a nine-slice image keeps its stretched size.
void giveFrame(Node* image, SpriteFrame* frame)
{
    auto* sprite = dynamic_cast<Sprite*>(image);
    if (!sprite || !frame)
        return;
    if (auto* slices = dynamic_cast<Scale9Sprite*>(sprite)) {
        // Read before the frame changes, since a new frame can bring its own size with it.
        const Size size = slices->getContentSize();
        slices->setSpriteFrame(frame, Rect::ZERO);
        slices->setPreferredSize(size);
        return;
    }
    sprite->setSpriteFrame(frame);
}

}  // namespace

int PanelButton::s_defaultTouchPriority = -130;

PanelButton::PanelButton()
{
    setScrollEventsWanted(false);
    // Double-clicks are wanted though the button ignores them: one on a
    // visible button stops there and reaches nothing beneath it.
    setClickEventsWanted(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setMouseEnabled(true);
    setTouchEnabled(true);
}

PanelButton::~PanelButton()
{
    // The tick calls into this button, so the schedule must not outlive it.
    unschedule(scheduleSelector(&PanelButton::onDelayedTick));
}

PanelButton* PanelButton::create(const std::string& normalName, const std::string& selectedName)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        // The names are kept because setSelected looks the frames up again when the button leaves
        // its selected state.
        button->m_normalName = normalName;
        button->m_selectedName = selectedName;
        return button->initWithFrames(frameNamed(normalName), frameNamed(selectedName));
    });
}

PanelButton* PanelButton::createWithSize(const std::string& normalName, const std::string& selectedName,
                                         const Size& size)
{
    return made(new PanelButton(),
                [&](PanelButton* button) { return button->initStretched(normalName, selectedName, size); });
}

PanelButton* PanelButton::createWithFiles(const std::string& normalName, const std::string& selectedName,
                                          const Color3B& captionColour, const Size& captionSize)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        return button->initWithCaptionNames(normalName, selectedName, captionColour, captionSize);
    });
}

PanelButton* PanelButton::createWithTextures(SpriteFrame* normal, SpriteFrame* selected, const Color3B& captionColour,
                                             const Size& captionSize)
{
    // The frames come without names, so there is none here for setSelected to return to;
    // setNormalTexture and setSelectedTexture change such a button's pictures directly.
    return made(new PanelButton(), [&](PanelButton* button) {
        return button->initWithCaption(normal, selected, captionColour, captionSize);
    });
}

PanelButton* PanelButton::createSingleImage(const std::string& name, const Color3B& captionColour,
                                            const Size& captionSize)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        if (!button->initWithCaptionNames(name, name, captionColour, captionSize))
            return false;
        // Still with the factors of type 4: both images at full opacity until
        // the owner sets one.
        button->setImageOpacity(255);
        button->m_imageType = kSingleImage;
        return true;
    });
}

PanelButton* PanelButton::createWithTag(const Color3B& captionColour, const std::string& normalName,
                                        const std::string& selectedName, const Size& captionSize)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        return button->initTagged(normalName, selectedName, captionColour, captionSize, kTagged);
    });
}

PanelButton* PanelButton::createWithBackground(const std::string& normalName, const std::string& selectedName,
                                               const std::string& backgroundName, const Size& size)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        return button->initWithBackground(normalName, selectedName, backgroundName, size);
    });
}

PanelButton* PanelButton::createWithTagAndIcons(const Color3B& captionColour, const std::string& normalName,
                                                const std::string& selectedName,
                                                const std::string& selectedStateNormalName,
                                                const std::string& selectedStateSelectedName, const Size& captionSize)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        // setSelected(true) takes both pictures from these names, and setSelected(false) returns
        // to the pair that initTagged stores.
        button->m_selectedStateNormalName = selectedStateNormalName;
        button->m_selectedStateSelectedName = selectedStateSelectedName;
        return button->initTagged(normalName, selectedName, captionColour, captionSize, kTaggedWithIcons);
    });
}

PanelButton* PanelButton::createFrameButton(const std::string& name, const Size& size, const Color3B& normalColour,
                                            const Color3B& selectedColour)
{
    return made(new PanelButton(), [&](PanelButton* button) {
        return button->initFrameButton(name, size, normalColour, selectedColour);
    });
}

PanelButton* PanelButton::createColorFrame(const Color3B& normalColour, const Color3B& selectedColour,
                                           const Size& size)
{
    return made(new PanelButton(),
                [&](PanelButton* button) { return button->initWithColours(normalColour, selectedColour, size); });
}

bool PanelButton::initWithFrames(SpriteFrame* normal, SpriteFrame* selected)
{
    if (!addFrameImages(normal, selected, kTwoFrames))
        return false;
    // With the anchor at the corner the images cover the button's own rectangle from its origin
    // up.
    for (Node* image : {m_normalImage, m_selectedImage})
        image->setAnchorPoint(Vec2::ZERO);
    // The normal image alone gives the size; a larger selected image simply reaches beyond it.
    setContentSize(m_normalImage->getContentSize());
    setTouchEnabled(true);
    return true;
}

bool PanelButton::initWithColours(const Color3B& normalColour, const Color3B& selectedColour, const Size& size)
{
    Sprite* normalImage = Sprite::create();
    Sprite* selectedImage = Sprite::create();
    if (!normalImage || !selectedImage)
        return false;
    for (Sprite* image : {normalImage, selectedImage}) {
        // There is no frame to take a size from, so the rectangle itself gives the sprite its
        // extent and the colour below is its whole look.
        image->setTextureRect(Rect(0, 0, size.width, size.height));
        image->setAnchorPoint(Vec2::ZERO);
    }
    normalImage->setColor(normalColour);
    selectedImage->setColor(selectedColour);
    addStateImages(normalImage, selectedImage, kColourRects, kColourRectZ);
    setContentSize(size);
    // Must follow addStateImages, which sets the images and the type: for colour rectangles the
    // selected one gets 255 x 0.8 = 204.
    setImageOpacity(255);
    setTouchEnabled(true);
    return true;
}

bool PanelButton::initStretched(const std::string& normalName, const std::string& selectedName, const Size& size)
{
    Scale9Sprite* normalImage = Scale9Sprite::createWithSpriteFrameName(normalName);
    Scale9Sprite* selectedImage = Scale9Sprite::createWithSpriteFrameName(selectedName);
    if (!normalImage || !selectedImage)
        return false;
    m_normalName = normalName;
    m_selectedName = selectedName;
    for (Scale9Sprite* image : {normalImage, selectedImage}) {
        image->setPreferredSize(size);
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(0, 0);
    }
    addStateImages(normalImage, selectedImage, kStretchedFrames, kImageZ);
    // Replaces the centre anchor from the constructor: a stretched button is placed by its lower
    // left corner.
    setAnchorPoint(Vec2::ZERO);
    setContentSize(size);
    // Two white frames look the same, so the dimming is what tells the states apart.
    if (normalName == kWhiteFrame && selectedName == kWhiteFrame)
        setSelectedDimmed(true);
    setTouchEnabled(true);
    return true;
}

bool PanelButton::initWithCaption(SpriteFrame* normal, SpriteFrame* selected, const Color3B& captionColour,
                                  const Size& captionSize)
{
    // Centred on the button's origin: owners place them.
    if (!addFrameImages(normal, selected, kFramesWithCaption))
        return false;
    // This also sets the button's content size to the caption size; the images have no say in it.
    if (!addBorder(captionColour, captionSize))
        return false;
    setTouchEnabled(true);
    return true;
}

bool PanelButton::initWithCaptionNames(const std::string& normalName, const std::string& selectedName,
                                       const Color3B& captionColour, const Size& captionSize)
{
    m_normalName = normalName;
    m_selectedName = selectedName;
    return initWithCaption(frameNamed(normalName), frameNamed(selectedName), captionColour, captionSize);
}

bool PanelButton::initTagged(const std::string& normalName, const std::string& selectedName,
                             const Color3B& captionColour, const Size& captionSize, ImageType type)
{
    if (!initWithCaptionNames(normalName, selectedName, captionColour, captionSize))
        return false;
    // Set after the shared initialisation, which has just recorded the plain caption type.
    m_imageType = type;
    // The frame was added hidden; from now on it stays visible when the pointer leaves as well.
    setCaptionShown(true);
    return true;
}

bool PanelButton::initWithBackground(const std::string& normalName, const std::string& selectedName,
                                     const std::string& backgroundName, const Size& size)
{
    Sprite* normalImage = Sprite::createWithSpriteFrameName(normalName);
    Sprite* selectedImage = Sprite::createWithSpriteFrameName(selectedName);
    // Even without a name there is a background node, so setCaptionBgColor and
    // setContentSizeWithLabel have something to work on.
    Scale9Sprite* background = backgroundName.empty() ? Scale9Sprite::create()
                                                       : Scale9Sprite::createWithSpriteFrameName(backgroundName);
    if (!normalImage || !selectedImage || !background)
        return false;
    m_normalName = normalName;
    m_selectedName = selectedName;
    const Vec2 centre(size.width / 2, size.height / 2);
    for (Sprite* image : {normalImage, selectedImage})
        image->setPosition(centre);
    addStateImages(normalImage, selectedImage, kWithBackground, kImageZ);
    background->setPreferredSize(size);
    background->setPosition(centre);
    // Added after the images yet drawn beneath them, because its z-order is 0 and theirs is 1.
    addChild(background, kCaptionZ);
    m_captionBackground = background;
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

bool PanelButton::initFrameButton(const std::string& name, const Size& size, const Color3B& normalColour,
                                  const Color3B& selectedColour)
{
    Scale9Sprite* normalImage = Scale9Sprite::createWithSpriteFrameName(name);
    Scale9Sprite* selectedImage = Scale9Sprite::createWithSpriteFrameName(name);
    if (!normalImage || !selectedImage)
        return false;
    m_normalName = name;
    m_selectedName = name;
    for (Scale9Sprite* image : {normalImage, selectedImage}) {
        image->setPreferredSize(size);
        image->setPosition(size.width / 2, size.height / 2);
    }
    // Both images use the same frame, so the tint and the dimming below are the only difference
    // between the states.
    normalImage->setColor(normalColour);
    selectedImage->setColor(selectedColour);
    addStateImages(normalImage, selectedImage, kTintedFrame, kImageZ);
    setContentSize(size);
    setSelectedDimmed(true);
    setTouchEnabled(true);
    return true;
}

void PanelButton::addStateImages(Node* normalImage, Node* selectedImage, ImageType type, int z)
{
    for (Node* image : {normalImage, selectedImage})
        addChild(image, z);
    // The button starts in its normal look; onMouseEnter and onMouseLeave later switch both
    // visibilities together so that one image shows at a time.
    selectedImage->setVisible(false);
    m_normalImage = normalImage;
    m_selectedImage = selectedImage;
    m_imageType = type;
}

bool PanelButton::addFrameImages(SpriteFrame* normal, SpriteFrame* selected, ImageType type)
{
    if (!normal || !selected)
        return false;
    Sprite* normalImage = Sprite::createWithSpriteFrame(normal);
    Sprite* selectedImage = Sprite::createWithSpriteFrame(selected);
    if (!normalImage || !selectedImage)
        return false;
    for (Sprite* image : {normalImage, selectedImage})
        image->setPosition(0, 0);
    addStateImages(normalImage, selectedImage, type, kImageZ);
    return true;
}

void PanelButton::colorButtons(const std::vector<PanelButton*>& buttons, const Color3B& colour, int which)
{
    // Entries must not be null. A selector outside 1 to 4 changes nothing.
    for (PanelButton* button : buttons) {
        switch (which) {
        case 1: button->setNormalImageColor(colour); break;
        case 2: button->setSelectedImageColor(colour); break;
        case 3: button->setLabelColor(colour); break;
        case 4: button->setImageColor(colour); break;
        default: break;
        }
    }
}

void PanelButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Only the pictures change, not which image is visible: selection and hover are independent,
    // which gives up to four looks. The early return above also means that pictures set by hand
    // survive a call that repeats the current state.
    setNormalImage(selected ? m_selectedStateNormalName : m_normalName);
    setSelectedImage(selected ? m_selectedStateSelectedName : m_selectedName);
}

void PanelButton::setHoverLocked(bool locked)
{
    if (m_hoverLocked == locked)
        return;
    // Stored before the handlers run, because onMouseLeave restores the normal look only when it
    // finds the lock off. Both handlers also run the hover callback, so locking is noticed by the
    // owner like a real pointer movement.
    m_hoverLocked = locked;
    if (locked)
        onMouseEnter();
    else
        onMouseLeave();
}

void PanelButton::setCaptionShown(bool shown)
{
    // Without a caption frame the wish is not remembered, so this has to come after addBorder.
    if (m_captionShown == shown || !m_captionFrame)
        return;
    m_captionShown = shown;
    m_captionFrame->setVisible(shown);
}

void PanelButton::performClick()
{
    // The tips go first, since the callback may take the button out of its panel.
    if (m_tipsMode != 0 && m_tipsNode)
        m_tipsNode->hideTipsFor(this);
    if (clickCallback)
        clickCallback(this);
}

void PanelButton::setTipsInfo(const std::string& text, bool isLanguageKey)
{
    // An empty text switches the tips off: onMouseEnter needs either an entry or a text before it
    // shows them.
    if (text.empty()) {
        m_tipsEntry = nullptr;
        m_tipsString.clear();
        return;
    }
    m_tipsString = text;
    // A literal text replaces a key given before.
    m_tipsEntry = nullptr;
    if (isLanguageKey) {
        m_tipsEntry = LanguageDataBase::getLangData(text, false);
        if (!m_tipsEntry) {
            // An unknown key falls back to the default entry, so the button still has something to
            // show, and the log names the key.
            m_tipsEntry = LanguageDataBase::getLangData(LanguageDataBase::kDefaultKey, false);
            APPLOG(applog::LOG_LEVEL_WARN, "PanelButton::setTipsInfo not found:%s", text.c_str());
        }
    }
    // Looked up with the first non-empty text and then kept for later hovers and clicks.
    if (!m_tipsNode)
        m_tipsNode = WidgetNeighbours::mainTips();
}

void PanelButton::setImageColor(const Color3B& colour)
{
    setNormalImageColor(colour);
    setSelectedImageColor(colour);
}

void PanelButton::setNormalImageColor(const Color3B& colour)
{
    if (m_normalImage)
        m_normalImage->setColor(colour);
}

void PanelButton::setSelectedImageColor(const Color3B& colour)
{
    // A hover colour other than white overwrites this tint the next time the pointer enters.
    if (m_selectedImage)
        m_selectedImage->setColor(colour);
}

void PanelButton::setLabelColor(const Color3B& colour)
{
    // The colour goes to the caption frame; this call touches no text.
    if (m_captionFrame)
        m_captionFrame->setColor(colour);
}

void PanelButton::setCaptionBgColor(const Color4B& colour)
{
    if (!m_captionBackground)
        return;
    // The sprite colour carries no alpha, so the fourth component is applied separately as
    // opacity.
    m_captionBackground->setColor(Color3B(colour.r, colour.g, colour.b));
    m_captionBackground->setOpacity(colour.a);
}

void PanelButton::setTextOpacity(float opacity)
{
    // The value must lie between 0 and 255, as converting a float outside that range to a byte is
    // undefined. It replaces the alpha that setCaptionBgColor gave the background.
    const auto value = static_cast<uint8_t>(opacity);
    if (m_captionBackground)
        m_captionBackground->setOpacity(value);
    if (m_captionFrame)
        m_captionFrame->setOpacity(value);
}

void PanelButton::setImageOpacity(float opacity)
{
    // Kept without the factors, so that setSelectedDimmed can apply them afresh and repeated calls
    // do not darken the images further.
    m_imageOpacity = static_cast<uint8_t>(opacity);
    // At 255 a single-image button shows its normal state at 153 and its selected state at 255, so
    // hovering brightens it. Colour rectangles and dimmed buttons go the other way, with 255 for
    // normal and 204 for selected.
    const float normalFactor = m_imageType == kSingleImage ? 0.6f : 1.0f;
    const float selectedFactor = m_imageType == kColourRects || m_selectedDimmed ? 0.8f : 1.0f;
    if (m_normalImage)
        m_normalImage->setOpacity(static_cast<uint8_t>(opacity * normalFactor));
    if (m_selectedImage)
        m_selectedImage->setOpacity(static_cast<uint8_t>(opacity * selectedFactor));
}

void PanelButton::setSelectedDimmed(bool dimmed)
{
    m_selectedDimmed = dimmed;
    setImageOpacity(m_imageOpacity);
}

void PanelButton::setNormalImage(const std::string& frameName)
{
    // The stored name is left as it was, so the next change of the selected state replaces this
    // picture. An unknown frame name changes nothing.
    giveFrame(m_normalImage, frameNamed(frameName));
}

void PanelButton::setSelectedImage(const std::string& frameName)
{
    giveFrame(m_selectedImage, frameNamed(frameName));
}

void PanelButton::setNormalTexture(SpriteFrame* frame)
{
    giveFrame(m_normalImage, frame);
}

void PanelButton::setSelectedTexture(SpriteFrame* frame)
{
    giveFrame(m_selectedImage, frame);
}

void PanelButton::setImagesPosition(const Vec2& position)
{
    if (m_normalImage)
        m_normalImage->setPosition(position);
    if (m_selectedImage)
        m_selectedImage->setPosition(position);
}

void PanelButton::setImagePositionRatio(float rx, float ry)
{
    const Size& size = getContentSize();
    // Worked out once from the current size: ratios of 0.5 on a button of 100 x 40 give (50, 20),
    // and a later resize does not move the images.
    setImagesPosition(Vec2(size.width * rx, size.height * ry));
}

void PanelButton::setImagesScaleXY(float sx, float sy)
{
    for (Node* image : {m_normalImage, m_selectedImage}) {
        if (image)
            image->setScale(sx, sy);
    }
}

void PanelButton::setImageSize(const Size& size)
{
    for (Node* image : {m_normalImage, m_selectedImage}) {
        if (!image)
            continue;
        // Nine-slice images stretch to the new size. Those of the tinted type are anchored at
        // their centre and must be moved to the new middle, while the stretched type sits with its
        // corner at the origin and stays.
        if (m_imageType == kStretchedFrames || m_imageType == kTintedFrame) {
            image->setContentSize(size);
            if (m_imageType == kTintedFrame)
                image->setPosition(size.width / 2, size.height / 2);
        } else if (auto* sprite = dynamic_cast<Sprite*>(image)) {
            sprite->setTextureRect(Rect(0, 0, size.width, size.height));
        }
    }
    // The caption background is not resized here; setContentSizeWithLabel does that and in turn
    // leaves the state images alone.
    setContentSize(size);
    if (m_captionFrame)
        m_captionFrame->setPreferredSize(size);
}

void PanelButton::setContentSizeWithLabel(const Size& size)
{
    setContentSize(size);
    if (m_captionBackground) {
        m_captionBackground->setPreferredSize(size);
        m_captionBackground->setPosition(size.width / 2, size.height / 2);
    }
    if (m_captionFrame)
        m_captionFrame->setPreferredSize(size);
}

bool PanelButton::addBorder(const Color3B& colour, const Size& size)
{
    // Made before the old frame is removed, so a failure leaves the button as it was.
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName(kWhiteFrame);
    if (!frame)
        return false;
    if (m_captionFrame)
        m_captionFrame->removeFromParent();
    frame->setPreferredSize(size);
    frame->setColor(colour);
    // Hidden until the pointer enters or setCaptionShown asks for it.
    frame->setVisible(false);
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(0, 0);
    addChild(frame, kCaptionZ);
    m_captionFrame = frame;
    setContentSize(size);
    return true;
}

void PanelButton::addSkinImage(Node* node)
{
    // The node is not coloured yet; it takes the colour of the shown state image at the next hover
    // change.
    m_skinImages.push_back(node);
}

void PanelButton::setDelayedCallback(const Callback& callback)
{
    m_delayedCallback = callback;
    // The tick runs from here on whether or not a click is waiting; onTouchEnded only sets the
    // counters that it reads.
    schedule(scheduleSelector(&PanelButton::onDelayedTick), kDelayedTickInterval);
}

void PanelButton::onDelayedTick(float /*elapsed*/)
{
    ++m_tickCount;
    // Without clicks the counter runs up to 20 and starts again, so it stays bounded while the
    // button is idle.
    if (m_tickCount >= kDelayedTickLimit) {
        m_clickPending = false;
        m_clickCount = 0;
        m_tickCount = 0;
    } else if (m_clickCount >= 1) {
        // The counters are cleared before the callback runs, so several clicks between two ticks
        // lead to one call, and a click made from within the callback counts as new.
        m_clickPending = false;
        m_clickCount = 0;
        m_tickCount = 0;
        if (m_delayedCallback)
            m_delayedCallback(this);
    }
}

void PanelButton::colourSkinImages(Node* image)
{
    if (!image)
        return;
    for (Node* node : m_skinImages)
        node->setColor(image->getColor());
}

void PanelButton::showCaptionFrame()
{
    if (!m_captionFrame)
        return;
    m_captionFrame->setVisible(true);
    // The button takes the frame's size, so a frame resized since then also changes the button's
    // extent.
    setContentSize(m_captionFrame->getContentSize());
}

void PanelButton::onMouseEnter()
{
    if (m_hoverDisabled)
        return;
    // Entering marks the button as pressed too; onTouchBegan then overwrites the mark with its own
    // hit test.
    m_pressed = true;
    if (m_normalImage)
        m_normalImage->setVisible(false);
    if (m_selectedImage) {
        m_selectedImage->setVisible(true);
        // White stands for no hover colour and leaves the image with the tint it has.
        if (!(m_hoverColour == Color3B::WHITE))
            m_selectedImage->setColor(m_hoverColour);
    }
    // Has to follow the tint above, as the skin images copy the colour the selected image has at
    // this moment.
    colourSkinImages(m_selectedImage);
    showCaptionFrame();
    // Set before the callback, which is the same one for entering and leaving and can tell them
    // apart by this state.
    setHovered(true);
    if (hoverCallback)
        hoverCallback(this);
    if (m_tipsMode != 0 && (m_tipsEntry || !m_tipsString.empty()) && m_tipsNode)
        m_tipsNode->showButtonTips(this, "");
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(kArrowCursor, this);
}

void PanelButton::onMouseLeave()
{
    if (m_hoverDisabled)
        return;
    // A locked button keeps its hover look, but the hover flag, the callback and the tips below
    // still follow the pointer.
    if (!m_hoverLocked) {
        if (m_normalImage)
            m_normalImage->setVisible(true);
        if (m_selectedImage)
            m_selectedImage->setVisible(false);
        colourSkinImages(m_normalImage);
        // A caption that is shown permanently stays and gives the button its size again; otherwise
        // the frame was there for the hover only.
        if (m_captionShown)
            showCaptionFrame();
        else if (m_captionFrame)
            m_captionFrame->setVisible(false);
    }
    setHovered(false);
    if (hoverCallback)
        hoverCallback(this);
    if (m_tipsMode != 0 && (m_tipsEntry || !m_tipsString.empty()) && m_tipsNode)
        m_tipsNode->hideTipsFor(this);
}

void PanelButton::setPosition(float x, float y)
{
    // Fractions are cut towards zero to keep the button on whole coordinates: 10.7 becomes 10 and
    // -10.7 becomes -10.
    Node::setPosition(float(int(x)), float(int(y)));
}

bool PanelButton::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // The start point is kept for the drag and distance tests in onTouchEnded. A false result
    // declines the touch, so its moves and its end do not come here.
    m_pressed = pressWithin(getHitArea(), touch, m_touchBeganPoint);
    return m_pressed;
}

void PanelButton::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (!m_dragX && !m_dragY)
        return;
    const Vec2 delta = touch->getDelta();
    const Vec2& position = getPosition();
    // Each axis follows the finger only when its own flag is set, so a button can be limited to
    // sliding along one line.
    setPosition(position.x + (m_dragX ? delta.x : 0.0f), position.y + (m_dragY ? delta.y : 0.0f));
}

void PanelButton::onTouchEnded(Touch* touch, Event* event)
{
    // Only the left button clicks; a touch of any other leaves no trace.
    if (event->getMouseButton() != EventMouse::kButtonLeft)
        return;
    // The click callback may remove the button from its panel.
    retain();
    // The normal look returns before the click is handled, so the click callback finds the button
    // no longer hovered. The pressed mark is not touched by this and still decides below.
    onMouseLeave();
    if (m_pressed) {
        const Vec2 point = touch->getLocation();
        // On a draggable button any difference between start and end point counts as a drag,
        // however small.
        const bool dragged = (m_dragX || m_dragY) && !(point == m_touchBeganPoint);
        if (dragged) {
            // A drag is no click; the button stays pressed.
        } else {
            // The distance limit applies only to buttons that let touches through, where the same
            // movement may also be scrolling something beneath. A swallowing button accepts any
            // distance as long as the release point still hits it.
            const bool tooFar =
                !isSwallowTouches() && point.distance(m_touchBeganPoint) > kClickSlop * Quorvan::UIScale;
            if (!tooFar && hitTest(int(point.x), int(point.y))) {
                performClick();
                if (m_delayedCallback) {
                    // The first click since the last delayed call restarts the counters; further
                    // clicks before the tick only raise the count. onDelayedTick then finds at
                    // least one click and runs the callback.
                    if (!m_clickPending) {
                        m_clickPending = true;
                        m_tickCount = 0;
                        m_clickCount = 0;
                    }
                    ++m_clickCount;
                }
            }
            m_pressed = false;
        }
    }
    // Pairs with the retain above and may destroy the button, so no member may be used after it.
    release();
}

void PanelButton::onMouseMove(EventMouse* event)
{
    // A button that is hidden, itself or through an ancestor, ignores the movement and keeps the
    // hover state it had.
    if (!isMouseListening() || !isVisible() || !isAncestorsVisible())
        return;
    hoverAtPointer(event, m_hoverCapture);
}

void PanelButton::hoverAtPointer(EventMouse* event, bool capture)
{
    hoverWithin(getHitArea(), event, capture);
}
