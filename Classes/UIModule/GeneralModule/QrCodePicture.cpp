/*
 * Supplies what a QR-code popup shows: a service address read from the configuration, a sprite
 * decoded from a data URL, and the texts and button around that sprite. Controls::addTo has to
 * succeed first, because it makes the nodes that the other Controls methods use without null
 * checks. showPicture then names the picture inside the popup, and showExpired finds it again by
 * the same name. Controls holds plain pointers to children of the popup, so it must not be used
 * once the popup is gone.
 */
#include "Classes/UIModule/GeneralModule/QrCodePicture.h"

#include "Classes/Common/Base64.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace QrCodePicture {

namespace {

// Above the popup's frame and texts.
constexpr int kPictureZ = 10;
const Color3B kExpiredGrey(100, 100, 100);

// The QR-code service's own address, where the configuration names none.
constexpr const char* kServiceBase = "https://qr.quorvan.example";
constexpr float kFontSize = 20;
constexpr int kControlZ = 40;
constexpr int kCaptionZ = 3;

} // namespace

// The path is joined to the built-in base only: a configured value replaces base and path
// together, so it has to be a complete address.
std::string serviceAddress(const char* key, const char* path)
{
    return ConfigDataBase::getString(key, std::string(kServiceBase) + path);
}

Sprite* createSprite(const std::string& imageCode)
{
    // Without a comma the whole string is taken as Base64.
    const size_t comma = imageCode.find(',');
    const std::string bytes =
        Base64Decode(TrimSpaces(comma == std::string::npos ? imageCode : imageCode.substr(comma + 1)));
    // The image is needed only until the texture is made and is released at once. The texture is
    // autoreleased before the result is checked, so the failing path needs no clean-up of its own.
    auto* image = new Image();
    auto* texture = new Texture2D();
    const bool made = !bytes.empty() &&
                      image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               ptrdiff_t(bytes.size())) &&
                      texture->initWithImage(image);
    image->release();
    texture->autorelease();
    if (!made)
        return nullptr;
    // Hard edges however large the code is drawn.
    texture->setAliasTexParameters();
    return Sprite::createWithTexture(texture);
}

bool Controls::addTo(Node* popup, const std::string& hintKey, int refreshTag,
                     const std::function<void(PanelButton*)>& onClick)
{
    const float scale = Quorvan::UIScale;
    const Size size = popup->getContentSize();
    const Color3B& text = SkinDataBase::getCurColor(5);
    hint = LangLabelTTF::create(hintKey, Quorvan::MainFontFile, kFontSize * scale);
    expiry = LangLabelTTF::create("QRCodeRefresh", Quorvan::MainFontFile, kFontSize * scale);
    refresh = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(200 * scale, 46 * scale));
    LangLabelTTF* caption = LangLabelTTF::create("QRCodeR", Quorvan::MainFontFile, kFontSize * scale);
    // Checked before the first addChild, so a failure leaves the popup unchanged.
    if (hint == nullptr || expiry == nullptr || refresh == nullptr || caption == nullptr)
        return false;
    hint->setAnchorPoint(Vec2(0.5f, 0.5f));
    hint->setColor(text);
    hint->setPosition(size.width / 2, size.height / 2);
    popup->addChild(hint);
    expiry->setAnchorPoint(Vec2(0.5f, 0.5f));
    expiry->setColor(text);
    expiry->setPosition(size.width / 2, size.height / 2 + 20 * scale);
    popup->addChild(expiry, kControlZ);
    refresh->setImageColor(SkinDataBase::getCurColor(1));
    refresh->setAnchorPoint(Vec2(1, 0.5f));
    // The anchor is the right edge: at scale 1 the button, 200 wide, runs from 100 left of the
    // middle to 100 right of it.
    refresh->setPosition(size.width / 2 + 100 * scale, size.height / 2 - 30 * scale);
    refresh->setTag(refreshTag);
    refresh->clickCallback = onClick;
    popup->addChild(refresh, kControlZ);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setColor(text);
    const Size button = refresh->getContentSize();
    caption->setPosition(button.width / 2, button.height / 2);
    refresh->addChild(caption, kCaptionZ);
    showExpiry(false);
    return true;
}

void Controls::showExpiry(bool shown)
{
    refresh->setVisible(shown);
    refresh->setEventsEnabled(shown);
    expiry->setVisible(shown);
}

void Controls::showPicture(Node* popup, Sprite* picture, const char* name)
{
    const float scale = Quorvan::UIScale;
    const Size size = popup->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setScale(2 * scale);
    picture->setName(name);
    popup->addChild(picture, kPictureZ);
    // The bounding box includes the scale set above, so it is read after setScale. At interface
    // scale 1 a picture of 150 is drawn 300 high, and the hint lies 150 + 30 = 180 below the
    // centre.
    hint->setPositionY(size.height / 2 - picture->getBoundingBox().size.height / 2 - 30 * scale);
}

void Controls::showExpired(Node* popup, const char* name)
{
    showExpiry(true);
    // When no picture has been shown yet, there is nothing to grey and only the controls change.
    if (Node* picture = popup->getChildByName(name))
        picture->setColor(kExpiredGrey);
}

} // namespace QrCodePicture
