/*
 * Gathers small helpers around the popup layer, the skin, sounds and notices, and builds the
 * amount confirmation from them. confirmAmount fills the text, hosts and shows the dialog, and
 * returns at once; the answer comes later through the callback, after which removeNextFrame takes
 * the dialog away.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/FundsPanelKit.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace FundsPanelKit {

namespace {

constexpr float kConfirmWidth = 300;
constexpr float kConfirmHeight = 200;

} // namespace

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

bool isLoadingShown()
{
    // Without an overlay object nothing counts as loading, so presses go through.
    LoadingOverlay* loading = NetNeighbours::loading();
    return loading != nullptr && loading->isLoading();
}

void playHover()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
}

void notice(const std::string& key)
{
    BusinessManager::showKeyNotice(key, kNoticeSeconds);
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
    // The zero delay puts the removal into the popup's action sequence instead of doing it here,
    // so a popup can ask for it from inside its own callback. The popup must still be running
    // actions for it to happen.
    popup->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

// Null means that no question was put to the user, because the dialog could not be made or there
// was no popup layer; `answer` is then not called from here.
MessagePanel* confirmAmount(PopuPanelBase* owner, const std::string& upperKey, int64_t hundredths,
                            const std::function<void(MessagePanel* dialog, int button)>& answer)
{
    const float scale = Quorvan::UIScale;
    // The owner is only tested for being set; the answer checks that it
    // still exists.
    const std::string amount =
        fillBankText(LanguageDataBase::getText("whetherMoney_4"), bankHundredthsText(hundredths));
    // The callback copies `answer`, since the reference passed in may be dead by the time a button
    // is pressed.
    MessagePanel* dialog = MessagePanel::createTradeConfirm(Size(kConfirmWidth * scale, kConfirmHeight * scale),
                                                            LanguageDataBase::getText(upperKey), amount, owner,
                                                            [owner, answer](MessagePanel* answered, int button) {
                                                                if (!PopuPanelBase::isPopupGone(owner))
                                                                    answer(answered, button);
                                                                // Outside the owner test, so that the dialog also
                                                                // goes when its owner went first.
                                                                removeNextFrame(answered);
                                                            });
    if (dialog == nullptr || !hostPopup(dialog))
        return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    dialog->setPosition(visible.width / 2, visible.height / 2);
    dialog->showPanel();
    return dialog;
}

} // namespace FundsPanelKit
