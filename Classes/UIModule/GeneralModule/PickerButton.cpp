/*
 * Builds the parts shared by buttons that open a picker popup. Initialisation makes the tinted
 * frame and arrow; a derived button can then attach its hidden picker and add a choice picture,
 * whose returned sprite showChoice later switches to another frame. Skin colours are looked up at
 * each call, so nothing here recolours a finished button.
 */
#include "Classes/UIModule/GeneralModule/PickerButton.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int kFrameSkinSlot = 6;
constexpr int kFrameHoverSkinSlot = 8;
constexpr int kArrowSkinSlot = 5;
constexpr int kPickerSkinSlot = 7;
// The arrow and the picture of the current choice.
constexpr int kPictureZ = 10;

}  // namespace

bool PickerButton::initPickerButton(const Size& size)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (!initFrameButton("whiteFrame.png", size, skin[kFrameSkinSlot], skin[kFrameHoverSkinSlot]))
        return false;
    Sprite* arrow = Sprite::createWithSpriteFrameName("showDown.png");
    if (!arrow)
        return false;
    // A size of 100 by 30 puts the arrow at (85, 15).
    arrow->setPosition(size.width * 0.85f, size.height * 0.5f);
    arrow->setColor(skin[kArrowSkinSlot]);
    addChild(arrow, kPictureZ);
    return true;
}

Color3B PickerButton::pickerFrameColour()
{
    return SkinDataBase::getInstance()->getCurSkinColor()[kPickerSkinSlot];
}

void PickerButton::playSound()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
}

bool PickerButton::attachPicker(SelectColorPanel* picker, int z)
{
    if (!picker)
        return false;
    picker->setVisible(false);
    // The popup extends right and down from its position.
    picker->setAnchorPoint(Vec2(0, 1));
    picker->setOwnerButton(this);
    addChild(picker, z);
    return true;
}

Sprite* PickerButton::addChoiceImage(const std::string& frameName, float x)
{
    Sprite* image = Sprite::createWithSpriteFrameName(frameName);
    if (!image)
        return nullptr;
    // The height is read once, so the button needs its size before this call.
    image->setPosition(x, getContentSize().height / 2);
    addChild(image, kPictureZ);
    return image;
}

// The image must not be null, so callers check addChoiceImage's result first.
void PickerButton::showChoice(Sprite* image, const std::string& frameName)
{
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        image->setSpriteFrame(frame);
}
