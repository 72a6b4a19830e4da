#include "Classes/UIModule/GeneralModule/PickerButton.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/SoundEffects.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kFrameSkinSlot = 6;
constexpr int kFrameHoverSkinSlot = 8;
constexpr int kArrowSkinSlot = 5;
constexpr int kPickerSkinSlot = 7;
constexpr int kArrowZ = 10;

}  // namespace

bool PickerButton::initPickerButton(const Size& size)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (!initFrameButton("whiteFrame.png", size, skin[kFrameSkinSlot], skin[kFrameHoverSkinSlot]))
        return false;
    Sprite* arrow = Sprite::createWithSpriteFrameName("showDown.png");
    if (!arrow)
        return false;
    arrow->setPosition(size.width * 0.85f, size.height * 0.5f);
    arrow->setColor(skin[kArrowSkinSlot]);
    addChild(arrow, kArrowZ);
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
