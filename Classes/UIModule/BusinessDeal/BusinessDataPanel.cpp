/*
 * Shows the client id, the paperwork line and the masked card number of the bank account in a
 * popup with an exit button. openPanel allows one panel at a time through s_instance, which is set
 * once the panel is hosted and reset by the destructor. The button does not log out by itself: it
 * opens a confirmation dialog, and only the exit answer sends the logout and hides the panel. A
 * logout event hides the panel without a question.
 */
#include "Classes/UIModule/BusinessDeal/BusinessDataPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdio>

using namespace engine;
using BankPanelKit::skinColour;

// Holds no reference to the panel; it only tells whether one is open.
BusinessDataPanel* BusinessDataPanel::s_instance = nullptr;

namespace {

// A plain rectangle of the colour anchored at its top left.
Sprite* addBox(Node* parent, const Size& size, const Vec2& topLeft, const Color3B& colour)
{
    Sprite* box = Sprite::create();
    if (box == nullptr)
        return nullptr;
    // The sprite has no image, so this rectangle alone gives the box its size.
    box->setTextureRect(Rect(0, 0, size.width, size.height));
    box->setColor(colour);
    box->setAnchorPoint(Vec2(0, 1));
    box->setPosition(topLeft);
    parent->addChild(box);
    return box;
}

}  // namespace

void BusinessDataPanel::openPanel()
{
    if (s_instance != nullptr)
        return;
    BusinessDataPanel* panel = create();
    if (panel == nullptr || !BankPanelKit::hostPopup(panel))
        return;
    // Set only after hosting succeeded, so a failed attempt leaves the pointer null and the next
    // call can try again.
    s_instance = panel;
    panel->setLocalZOrder(kZOrder);
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    panel->centerInWindow(int(window.width), int(window.height));
    panel->showPanel();
}

BusinessDataPanel* BusinessDataPanel::create()
{
    auto* panel = new BusinessDataPanel();
    return autoreleasedIf(panel, panel->init());
}

BusinessDataPanel::~BusinessDataPanel()
{
    // A panel that failed in init or was not hosted was never registered, so it must leave the
    // pointer alone.
    if (s_instance == this)
        s_instance = nullptr;
}

std::string BusinessDataPanel::clientIdText(int64_t clientId)
{
    char text[32];
    // Pads with zeros to at least 16 characters: 1234567 gives "0000000001234567". A 64-bit number
    // needs at most 20 characters with its sign, so the buffer suffices.
    std::snprintf(text, sizeof text, "%016lld", static_cast<long long>(clientId));
    return text;
}

std::string BusinessDataPanel::maskedCardNumber(const std::string& cardNo)
{
    // Without this test size() - 4 would wrap round, being unsigned. Short numbers become stars
    // throughout; longer ones keep their length, as "12345678" gives "12****78".
    if (cardNo.size() < 4)
        return std::string(cardNo.size(), '*');
    return cardNo.substr(0, 2) + std::string(cardNo.size() - 4, '*') + cardNo.substr(cardNo.size() - 2);
}

bool BusinessDataPanel::init()
{
    const float s = Quorvan::UIScale;
    const float w = kWidth * s;
    const float h = kHeight * s;
    if (!initPanel(skinColour(7), Size(w, h), true))
        return false;
    addTitle(Size(w, 30 * s), "accountOpeningInfo", false, 14 * s);
    const BusinessManager* bank = BusinessManager::getInstance();
    const Color3B text = skinColour(5);

    // y grows upwards, so h - 40 * s lies 40 scaled units below the top edge. Texts inside a box
    // use the box's own coordinates: 25 is the middle of its height of 50.
    createLangLabelAt("accountTitle_0", 14 * s, text, Vec2(20 * s, h - 40 * s), Vec2(0, 1), 0, this, 1);
    if (Sprite* box = addBox(this, Size(w, 50 * s), Vec2(0, h - 80 * s), skinColour(8)))
        createTextLabelAt(clientIdText(bank->getClientId()), 14 * s, text, Vec2(20 * s, 25 * s), Vec2(0, 0.5f), 0,
                          box, 1);

    createLangLabelAt("accountTitle_1", 14 * s, text, Vec2(20 * s, h - 150 * s), Vec2(0, 1), 0, this, 1);
    // The two lines sit at 75 and 25, the middles of the upper and lower half. If the box cannot
    // be made, its texts are left out and the rest is still built.
    if (Sprite* box = addBox(this, Size(w, 100 * s), Vec2(0, h - 190 * s), skinColour(8))) {
        char paperKey[32];
        // The card tag picks the language key: tag 1 looks up "PaperWork_1".
        std::snprintf(paperKey, sizeof paperKey, "PaperWork_%d", int(bank->getCardTag()));
        createTextLabelAt(LanguageDataBase::getText("accountTitle_2") + LanguageDataBase::getText(paperKey), 14 * s,
                          text, Vec2(20 * s, 75 * s), Vec2(0, 0.5f), 0, box, 1);
        createTextLabelAt(LanguageDataBase::getText("accountTitle_3") + maskedCardNumber(bank->getCardNo()), 14 * s,
                          text, Vec2(20 * s, 25 * s), Vec2(0, 0.5f), 0, box, 1);
    }

    PanelButton* exit = createColorButtonAt(kExitTag, Vec2(w / 2, 50 * s), Vec2(0.5f, 0.5f),
                                            Size(w - 40 * s, 50 * s), skinColour(1), skinColour(1), this,
                                            [this](PanelButton* sender) { onExitButton(sender); });
    if (exit != nullptr) {
        addChildButton(exit);
        // Placed in the button's coordinates: half its width of w - 40 * s and half its height of
        // 50.
        createLangLabelAt("exitAccount", 14 * s, Color3B::WHITE, Vec2((w - 40 * s) / 2, 25 * s), Vec2(0.5f, 0.5f),
                          0, exit, 1);
    }
    applySkin();
    return true;
}

void BusinessDataPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // One logout can lead here twice, through the dialog's answer and through the logout event;
    // m_removing is handed over so that the removal is asked for once.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}

void BusinessDataPanel::onBusinessLogout(EventCustom*)
{
    hidePanel();
}

void BusinessDataPanel::onExitButton(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    BankPanelKit::playHover();
    confirmLogout();
}

void BusinessDataPanel::confirmLogout()
{
    // A second press while the dialog is open does nothing. The flag is set at the very end, so a
    // dialog that could not be made does not block the button.
    if (m_confirmOpen)
        return;
    const float s = Quorvan::UIScale;
    MessagePanel* dialog =
        MessagePanel::create(skinColour(7), Size(300 * s, 200 * s), "phoneBCodeQut", "cancel", "exit", this,
                             [this](MessagePanel* answered, int tag) { onLogoutAnswer(answered, tag); });
    Scene* running = Director::getInstance()->getRunningScene();
    if (dialog == nullptr || running == nullptr)
        return;
    running->addChild(dialog, kZOrder);
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    dialog->centerInWindow(int(window.width), int(window.height));
    dialog->showPanel();
    m_confirmDialog = dialog;
    m_confirmOpen = true;
}

void BusinessDataPanel::onLogoutAnswer(MessagePanel* dialog, int tag)
{
    // Reset for either answer, so that the button can ask again after a cancel.
    m_confirmOpen = false;
    m_confirmDialog = nullptr;
    if (dialog != nullptr) {
        dialog->hidePanel();
        // This runs inside the dialog's own callback, so the dialog is removed by an action 0.01 s
        // later, not at once.
        dialog->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
    }
    // The dialog closes for every answer; a tag other than kExitAnswer keeps the account logged in
    // and this panel open.
    if (tag != kExitAnswer)
        return;
    HandleIcbcMetalMsg::getInstance()->logout();
    hidePanel();
}
