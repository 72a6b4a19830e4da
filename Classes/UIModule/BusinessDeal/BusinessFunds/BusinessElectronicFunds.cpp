/*
 * Moves an amount between the bank account and one bound electronic account, and sends it only
 * after a dialog is accepted. init builds the account button, the amount row and the submit button
 * for m_direction, then picks the first bound account. A press goes through onButton either to
 * submit, which keeps the amount in m_pendingAmount until onConfirm sends it, or to
 * openAccountSelect, whose choice comes back through selectType and setAccount. The drop-down
 * hangs on the popup's parent, not on the popup, so hidePanel and the destructor both have to drop
 * it.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronicFunds.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

// Counted from the popup's own z order, because the drop-down is added beside the popup and must
// be drawn over it.
constexpr int kSelectZAbove = 10;
constexpr float kSelectHeight = 225;

// Joins a text key stem and the direction: "electronicFundsTitle_3_" with 1 gives
// "electronicFundsTitle_3_1", so each direction has its own texts.
std::string keyOf(const char* stem, int direction)
{
    return std::string(stem) + std::to_string(direction);
}

} // namespace

BusinessElectronicFunds* BusinessElectronicFunds::showPanel(const Color3B& colour, const Size& size, int direction)
{
    return showCentred(create(colour, size, direction));
}

BusinessElectronicFunds* BusinessElectronicFunds::create(const Color3B& colour, const Size& size, int direction)
{
    auto* popup = new BusinessElectronicFunds(direction);
    return autoreleasedIf(popup, popup->init(colour, size));
}

BusinessElectronicFunds::~BusinessElectronicFunds()
{
    // The drop-down is a sibling of the popup, so it would outlive one destroyed without
    // hidePanel, with a callback that still holds this popup.
    dropAccountSelect();
}

bool BusinessElectronicFunds::init(const Color3B& colour, const Size& size)
{
    if (!initPopup(colour, size, keyOf("electronicFundsTitle_3_", m_direction), kCloseTag))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    // The page opens direction 1 at 350 scaled units high and direction 0 at 380. Raising the rows
    // by 20 puts the amount row at 350 - 230 + 20 = 140, against 150 for direction 0, which keeps
    // it well above the submit button at 50.
    const float offset = m_direction == 1 ? 20 * scale : 0;
    LangLabelTTF* heading =
        LangLabelTTF::create(keyOf("electronicFundsTitle_5_", m_direction), Quorvan::MainFontFile, 14 * scale);
    if (heading == nullptr)
        return false;
    heading->setColor(skinColour(5));
    heading->setAnchorPoint(Vec2(0, 1));
    heading->setPosition(20 * scale, h - 50 * scale);
    addChild(heading);
    m_detailLabel =
        createTextLabelAt("", 11 * scale, skinColour(10), Vec2(20 * scale, h - 76 * scale), Vec2(0, 1), 0, this, 0);
    if (m_detailLabel == nullptr || !addAccountButton(w, h, offset))
        return false;
    // The width is fixed so that long text wraps; a height of 0 lets the text grow downwards from
    // its top left anchor.
    m_detailLabel->setDimensions(w - 54 * scale, 0);
    m_detailLabel->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);

    IconTitleInput* row = createAmountRow("ic_electronicMoney.png", keyOf("electronicFundsTitle_5_", m_direction),
                                          keyOf("electronicFundsTitle_0_", m_direction), w);
    if (row == nullptr || !addSubmitButton(w))
        return false;
    row->setTag(kAmountRowTag);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(w / 2, h - 230 * scale + offset);
    row->setColor(skinColour(8));
    // Comes after both labels exist, since setAccount fills only the labels it finds. With no
    // bound account the text is empty and the labels stay blank.
    setAccount(BusinessManager::getInstance()->getBoundMediumAt(0));
    applySkin();
    return true;
}

// One account: a plain, inert button that shows it. Two or more: a button
// with an arrow that opens the drop-down of them.
bool BusinessElectronicFunds::addAccountButton(float width, float height, float offset)
{
    const float scale = Quorvan::UIScale;
    const Size size(width - 40 * scale, 50 * scale);
    // Bound accounts are read by index, so a filled second one (index 1) is enough to know there
    // is a choice.
    const bool choice = !BusinessManager::getInstance()->getBoundMediumAt(1).empty();
    PanelButton* button = choice ? PanelButton::createWithBackground("showDown.png", "showDown_sel.png", "", size)
                                 : PanelButton::createColorFrame(skinColour(8), skinColour(8), size);
    Sprite* icon = Sprite::createWithSpriteFrameName("ic_electronic.png");
    LangLabelTTF* title = LangLabelTTF::create("electronicAccount", Quorvan::MainFontFile, 11 * scale);
    if (button == nullptr || icon == nullptr || title == nullptr)
        return false;
    if (choice) {
        button->setCaptionBgColor(Color4B(skinColour(8).r, skinColour(8).g, skinColour(8).b, 255));
        button->setImagePositionRatio(0.96875f, 0.5f);
        button->setTag(kAccountButtonTag);
        button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
        addChildButton(button);
    } else {
        // Tag 0 matches no case in onButton, so the single-account button could not open the
        // drop-down even if a press reached it.
        button->setTag(0);
        button->setEventsEnabled(false);
    }
    button->setAnchorPoint(Vec2(0, 1));
    button->setPosition(20 * scale, height - 140 * scale + offset);
    addChild(button);
    m_accountButton = button;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    // The icon and both labels are children of the button, so 25 is the middle of its height of
    // 50.
    icon->setPosition(12 * scale, 25 * scale);
    button->addChild(icon);
    title->setColor(skinColour(10));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(icon->getPositionX() + icon->getContentSize().width + 5 * scale, 25 * scale);
    button->addChild(title);
    // The title starts at 12 + icon width + 5 and the number at 106 + icon width + 5, which leaves
    // the title 94 scaled units whatever the icon's width.
    m_accountLabel = createTextLabelAt("", 14 * scale, skinColour(5),
                                       Vec2(106 * scale + icon->getContentSize().width + 5 * scale, 25 * scale),
                                       Vec2(0, 0.5f), 0, button, 0);
    return m_accountLabel != nullptr;
}

bool BusinessElectronicFunds::addSubmitButton(float width)
{
    const float scale = Quorvan::UIScale;
    PanelButton* submit =
        captionedButton(skinColour(0), Size(width - 40 * scale, 40 * scale),
                        keyOf("electronicFundsTitle_3_", m_direction), 14 * scale, skinColour(5), kSubmitTag);
    if (submit == nullptr)
        return false;
    submit->setPosition(width / 2, 50 * scale);
    submit->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(submit);
    addChild(submit);
    return true;
}

void BusinessElectronicFunds::setAccount(const std::string& account)
{
    if (account.empty())
        return;
    // The full number is kept for the request; the labels get only its tail or its masked form.
    m_selectedAccount = account;
    const std::string format = LanguageDataBase::getText(keyOf("electronicFundsTitle_1_", m_direction));
    if (m_detailLabel != nullptr)
        m_detailLabel->setString(FillTextValue(format, bankAccountTail(account)));
    if (m_accountLabel != nullptr)
        m_accountLabel->setString(maskBankAccount(account));
}

void BusinessElectronicFunds::onButton(Node* sender)
{
    if (!takePress(sender))
        return;
    switch (sender->getTag()) {
    case kSubmitTag:
        submit();
        break;
    case kAccountButtonTag:
        openAccountSelect();
        break;
    default:
        break;
    }
}

void BusinessElectronicFunds::submit()
{
    // The amount row is the popup's first input. Without it the typed text counts as empty.
    IconTitleInput* row = getInputs().empty() ? nullptr : getInputs()[0];
    const std::string typed = row != nullptr ? row->getText() : std::string();
    const int64_t amount = typedAmount(typed);
    // Zero or less opens no dialog and leaves the typed text in the row.
    if (amount <= 0)
        return;
    confirmAmount(this, m_direction == 1 ? "whetherMoney_2" : "whetherMoney_3", amount,
                  [this](MessagePanel* dialog, int button) { onConfirm(dialog, button); });
    // A non-empty string here means an amount is waiting for the dialog's answer, and onConfirm
    // relies on that.
    m_pendingAmount = std::to_string(amount);
    row->clearInput();
}

void BusinessElectronicFunds::onConfirm(MessagePanel* /*dialog*/, int button)
{
    // The amount is copied and cleared before the answer is looked at, so a refusal forgets it and
    // a second answer finds nothing to send.
    const std::string amount = m_pendingAmount;
    m_pendingAmount.clear();
    if (button != MessagePanel::kRightTag || amount.empty())
        return;
    // Direction 1 takes money out of the electronic account; any other value pays into it.
    if (m_direction == 1)
        HandleIcbcMetalMsg::getInstance()->electronicWithdraw(m_selectedAccount, amount);
    else
        HandleIcbcMetalMsg::getInstance()->electronicDeposit(m_selectedAccount, amount);
}

// Makes the drop-down at the first press and reuses it afterwards; each opening places it again
// and refreshes its list. Nothing happens while it is already shown, or when it cannot be made.
void BusinessElectronicFunds::openAccountSelect()
{
    if (m_select != nullptr && m_select->isShown())
        return;
    if (m_select == nullptr) {
        BankAccountSelects* selects = BankNeighbours::accountSelects();
        if (selects == nullptr || getParent() == nullptr)
            return;
        const float width = m_accountButton->getContentSize().width;
        m_select = selects->createAccountSelect(skinColour(7), Size(width, kSelectHeight * Quorvan::UIScale),
                                                [this](const std::string* account) { selectType(account); });
        if (m_select == nullptr)
            return;
        if (auto* select = dynamic_cast<PopuPanelBase*>(m_select->getNode()))
            select->setOpener(this);
        // Anchored at the middle of its top edge, so it hangs down from the point set below.
        m_select->getNode()->setAnchorPoint(Vec2(0.5f, 1));
        getParent()->addChild(m_select->getNode(), getLocalZOrder() + kSelectZAbove);
    }
    // The button's own origin is its bottom left corner. With that corner at x = 100 and a width
    // of 410, the drop-down's top middle goes to x = 305, on the button's lower edge.
    const Vec2 corner = m_accountButton->convertToWorldSpace(Vec2::ZERO);
    Node* node = m_select->getNode();
    const Vec2 at(corner.x + m_accountButton->getContentSize().width / 2, corner.y);
    // The point is in world space while a node's position is relative to its parent, so it has to
    // be converted.
    node->setPosition(node->getParent() != nullptr ? node->getParent()->convertToNodeSpace(at) : at);
    m_select->refresh();
    m_select->showPanel();
}

// The chosen account is not logged: account numbers stay out of the log.
void BusinessElectronicFunds::selectType(const std::string* account)
{
    // The drop-down closes for a null choice too; only the account change is skipped then.
    if (m_select != nullptr)
        m_select->hidePanel();
    playHover();
    if (account == nullptr)
        return;
    setAccount(*account);
}

void BusinessElectronicFunds::hidePanel()
{
    // The popup itself goes later, but the drop-down is dropped at once; the destructor then finds
    // m_select null and does nothing.
    ElectronicPopup::hidePanel();
    dropAccountSelect();
}

void BusinessElectronicFunds::dropAccountSelect()
{
    if (m_select == nullptr)
        return;
    BankAccountSelect* select = m_select;
    // Cleared before hidePanel, so that if closing reports back through selectType, that call
    // finds no drop-down and does not hide it a second time.
    m_select = nullptr;
    select->hidePanel();
    select->getNode()->removeFromParent();
}
