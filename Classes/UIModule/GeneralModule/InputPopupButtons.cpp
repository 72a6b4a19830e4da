/*
 * Builds an answer button in two steps: create turns the default size into scaled units, and
 * createSized makes the frame and its centred caption. The popup then gets the button twice, as a
 * child node and as an entry among its own buttons.
 */
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

using namespace engine;

namespace {

constexpr float kWidth = 90;
constexpr float kHeight = 32;
constexpr float kFontSize = 14;
constexpr int kCaptionZ = 10;

}  // namespace

PanelButton* InputPopupButtons::create(PopuPanelBase* popup, int tag, const Vec2& position,
                                       const std::string& captionKey,
                                       const std::function<void(PanelButton*)>& onClick, LangLabelTTF** caption)
{
    // At a scale of 1.5 the button measures 135 x 48 and its caption font is 21.
    const float scale = Quorvan::UIScale;
    return createSized(popup, tag, position, Size(kWidth * scale, kHeight * scale), captionKey, onClick, caption);
}

PanelButton* InputPopupButtons::createSized(PopuPanelBase* popup, int tag, const Vec2& position, const Size& size,
                                            const std::string& captionKey,
                                            const std::function<void(PanelButton*)>& onClick, LangLabelTTF** caption)
{
    const float scale = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", size);
    if (!button)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->clickCallback = onClick;
    // The caption is made before the popup is touched, so a failure here leaves the popup without
    // a half-built button.
    LangLabelTTF* label = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, kFontSize * scale);
    if (!label)
        return nullptr;
    label->setColor(Color3B::WHITE);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label, kCaptionZ);
    popup->addChild(button);
    popup->addChildButton(button);
    // Written only on success: after a null return the caller's pointer still holds its earlier
    // value.
    if (caption)
        *caption = label;
    return button;
}
