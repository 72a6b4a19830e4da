/*
 * Supplies the steps that bank popups have in common, from a press on a button to the removal of
 * the popup. A handler starts with takePress, typedAmount turns the typed text into hundredths,
 * and confirmAmount puts those hundredths before the user and reports the pressed button. Removal
 * is put off to a later frame, so nodes stay usable while their own callbacks run. Nothing is
 * stored here between calls: what has to last, such as the `removing` flag, belongs to the caller.
 */
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace BankPanelKit {

namespace {

constexpr float kConfirmWidth = 300;
constexpr float kConfirmHeight = 200;

} // namespace

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

void playHover()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
}

void notice(const std::string& key)
{
    BusinessManager::showKeyNotice(key, kNoticeSeconds);
}

void noticeWith(const std::string& key, const std::string& detail)
{
    // The text is looked up here because a detail may have to be joined to it, whereas notice()
    // hands over the bare key. A text "Refused" with the detail "12" shows as "Refused (12)".
    // Without a notices object nothing is shown.
    const std::string text = LanguageDataBase::getText(key);
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTextNotice(detail.empty() ? text : text + " (" + detail + ")", kNoticeSeconds, false);
}

bool takePress(Node* sender)
{
    // Tested before the sound, so an ignored press stays silent. A null sender is tested last and
    // therefore still sounds.
    if (BusinessManager::isLoadingShown())
        return false;
    playHover();
    return sender != nullptr;
}

bool hostPopup(Node* popup)
{
    WidgetPopupLayer* layer = WidgetNeighbours::popupLayer();
    if (layer == nullptr)
        return false;
    layer->hostPopup(popup);
    return true;
}

void removeNextFrame(Node* popup)
{
    // Run as an action rather than removed on the spot, because the request often comes from a
    // callback of the popup's own button, which must outlive that callback.
    popup->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

PanelButton* addSubmitButton(PopuPanelBase* popup, int tag, const std::function<void(PanelButton*)>& onClick)
{
    const float scale = Quorvan::UIScale;
    // The popup's width is already scaled, so only the margin is multiplied: a width of 800 at
    // scale 2 leaves 800 - 80 = 720 for the button, 40 free on each side.
    const float width = popup->getContentSize().width;
    PanelButton* submit =
        captionedButton(skinColour(4), Size(width - 40 * scale, 36 * scale), "submit", 14 * scale, Color3B::WHITE, tag);
    if (submit == nullptr)
        return nullptr;
    submit->setPosition(width / 2, 95 * scale);
    submit->clickCallback = onClick;
    popup->addChildButton(submit);
    popup->addChild(submit);
    return submit;
}

EventListenerCustom* listenInMainWindow(const std::string& name, const std::function<void()>& handler)
{
    Director* director = Director::getInstance();
    // The listener keeps its own copy of the handler, so whatever the handler captures by pointer
    // or reference must outlive the listener. The event object is dropped; handlers get no data
    // from it.
    return director->getEventDispatcher()->addCustomEventListener(director->getOpenGLView(), name,
                                                                  [handler](EventCustom*) { handler(); });
}

int64_t typedAmount(const std::string& typed)
{
    if (typed.empty()) {
        notice("inputErr");
        return 0;
    }
    // Zero and negative results both end as 0, so a caller has one value to test before it goes
    // on.
    const int64_t amount = bankAmountToHundredths(typed);
    if (amount <= 0)
        notice("inputMoneyErr");
    return amount > 0 ? amount : 0;
}

void removeNextFrameOnce(Node* popup, bool& removing)
{
    // Stops a second removal from being queued when two causes meet before the popup is gone. The
    // flag is the caller's and is not reset here.
    if (removing)
        return;
    removing = true;
    removeNextFrame(popup);
}

PanelButton* captionedButton(const Color3B& colour, const Size& size, const std::string& captionKey, float fontSize,
                             const Color3B& captionColour, int tag)
{
    PanelButton* button = PanelButton::createColorFrame(colour, colour, size);
    LangLabelTTF* caption = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, fontSize);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setColor(captionColour);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Relative to the button's own corner: a button of 360 by 36 puts the caption's centre at
    // (180, 18).
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption, 1);
    return button;
}

MessagePanel* confirmAmount(PopuPanelBase* owner, const std::string& upperKey, int64_t hundredths,
                            const std::function<void(MessagePanel* dialog, int button)>& answer)
{
    const float scale = Quorvan::UIScale;
    const std::string amount =
        FillTextValue(LanguageDataBase::getText("whetherMoney_4"), bankHundredthsText(hundredths));
    MessagePanel* dialog = MessagePanel::createTradeConfirm(Size(kConfirmWidth * scale, kConfirmHeight * scale),
                                                            LanguageDataBase::getText(upperKey), amount, owner,
                                                            [answer](MessagePanel* answered, int button) {
                                                                // The answer runs first, while the dialog is still
                                                                // whole; it must not destroy the dialog, which is
                                                                // used again for the removal. `answer` is captured
                                                                // by value because the press comes long after
                                                                // confirmAmount has returned.
                                                                answer(answered, button);
                                                                removeNextFrame(answered);
                                                            });
    // Without a popup layer the dialog has no parent and is given up here; null tells the caller
    // that no question is on screen.
    if (dialog == nullptr || !hostPopup(dialog))
        return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    dialog->setPosition(visible.width / 2, visible.height / 2);
    dialog->showPanel();
    return dialog;
}

} // namespace BankPanelKit
