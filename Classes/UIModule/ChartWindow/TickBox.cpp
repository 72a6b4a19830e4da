/*
 * Builds a check button out of a transparent PanelButton and keeps its state in the button's user
 * flag. The mark and the caption are found again by child name, so the static functions work on a
 * plain button pointer and need no object of their own.
 */
#include "Classes/UIModule/ChartWindow/TickBox.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kCaptionGap = 6;

}  // namespace

PanelButton* TickBox::create(const Size& size, const std::string& captionKey, float fontSize,
                             const std::function<void(PanelButton*)>& onClick)
{
    PanelButton* box = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, size);
    Sprite* frame = Sprite::createWithSpriteFrameName("btnOK.png");
    Sprite* mark = Sprite::createWithSpriteFrameName("btn_check.png");
    if (box == nullptr || frame == nullptr || mark == nullptr)
        return nullptr;
    // The button's own image is hidden but still gives the click area, which covers the caption
    // too when the size allows for it.
    box->setImageOpacity(0);
    box->clickCallback = onClick;
    const float middle = size.height / 2;
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(0, middle);
    box->addChild(frame, 1);
    // Centred on the empty box, not on the whole button, so that the mark sits inside the frame.
    mark->setPosition(frame->getContentSize().width / 2, middle);
    mark->setName(kMarkName);
    mark->setVisible(false);
    box->addChild(mark, 2);
    if (!captionKey.empty()) {
        LangLabelTTF* label = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, fontSize);
        if (label == nullptr)
            return nullptr;
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(frame->getContentSize().width + kCaptionGap * Quorvan::UIScale, middle);
        label->setName(kCaptionName);
        box->addChild(label, 1);
    }
    box->setUserFlag(false);
    return box;
}

void TickBox::setTicked(PanelButton* box, bool ticked)
{
    box->setUserFlag(ticked);
    // Flag and mark change together here; setting the user flag directly would leave the picture
    // behind.
    if (Node* mark = box->getChildByName(kMarkName))
        mark->setVisible(ticked);
}

bool TickBox::isTicked(const PanelButton* box)
{
    return box->isUserFlag();
}

LangLabelTTF* TickBox::caption(const PanelButton* box)
{
    // Null for a button made with an empty caption key.
    return dynamic_cast<LangLabelTTF*>(box->getChildByName(kCaptionName));
}
