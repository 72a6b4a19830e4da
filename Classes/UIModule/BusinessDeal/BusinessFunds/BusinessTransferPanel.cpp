/*
 * Builds one transfer page from the icon, texts and direction of its Kind, then carries a typed
 * amount through to the bank request. init makes the children with tags, and layoutForSize finds
 * them again by tag to place them, at the start and after a resize. A press runs onSubmit, which
 * keeps the amount in m_pendingAmount and opens the confirming dialog; onConfirm takes the amount
 * back out and sends it. Apart from that path, the "updateBusinessBalance" event rewrites the
 * amount available while the page lives.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessTransferPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

// The phone row takes as many characters as the amount row.
constexpr int kPhoneMaxLength = 22;
constexpr float kButtonMargin = 40;
constexpr float kButtonHeight = 40;
constexpr const char* kPhoneMask = "* * * * * * *  ";

} // namespace

BusinessTransferPanel::BusinessTransferPanel(const Kind& kind) : m_kind(kind) {}

// The listener's callback holds a bare pointer to this page, so it must leave the dispatcher
// before the page's memory goes. Without director services there is no dispatcher to ask and the
// step is skipped.
BusinessTransferPanel::~BusinessTransferPanel()
{
    if (m_balanceListener != nullptr) {
        if (DirectorServices* director = getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_balanceListener);
    }
}

bool BusinessTransferPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPage(colour, size))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    // The phone row is made before the amount row because onSubmit and resetInputs take input 1 as
    // the amount; swapped, they would read and clear the phone row.
    IconTitleInput* phone = createIconTitleInput("ic_phone.png", "cellphone", "", amountRowSize(w), kPhoneMaxLength,
                                                 CursorTextFieldInputMode::Integer);
    IconTitleInput* amount = createAmountRow(m_kind.amountIcon, "transferAmount", "pEnterTransfer", w);
    if (phone == nullptr || amount == nullptr)
        return false;
    phone->setTag(kPhoneTag);
    phone->setText(kPhoneMask + BusinessManager::getInstance()->getPhoneTail());
    phone->setEnabled(false);
    amount->setTag(kAmountTag);

    // The margin covers both sides together: at scale 1 a page 480 wide gets a button 440 wide.
    m_submitButton = captionedButton(skinColour(4), Size(w - kButtonMargin * scale, kButtonHeight * scale), "submit",
                                     14 * scale, Color3B::WHITE, kSubmitTag);
    if (m_submitButton == nullptr)
        return false;
    m_submitButton->clickCallback = [this](PanelButton* button) { onSubmit(button); };
    addChildButton(m_submitButton);
    addChild(m_submitButton);

    // The zero position is only a start; layoutForSize gives the label its place at the end of
    // init.
    if (createTextLabelAt(availableText(), 14 * scale, skinColour(10), Vec2::ZERO, Vec2(0, 1), kAvailableTag, this,
                          0) == nullptr)
        return false;
    if (m_kind.noteKey != nullptr) {
        LangLabelTTF* note = LangLabelTTF::create(m_kind.noteKey, Quorvan::MainFontFile, 14 * scale);
        if (note == nullptr)
            return false;
        note->setColor(skinColour(10));
        note->setAnchorPoint(Vec2(0, 1));
        note->setTag(kNoteTag);
        addChild(note);
    }

    if (DirectorServices* director = getDirectorServices()) {
        m_balanceListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "updateBusinessBalance", [this](EventCustom*) { refreshAvailable(); });
    }
    applySkin();
    // Comes after the children are made, since it places only what it finds by tag. The casts drop
    // fractions, so a width of 480.6 is laid out as 480.
    layoutForSize(float(int(size.width)), float(int(size.height)));
    return true;
}

std::string BusinessTransferPanel::availableText() const
{
    return LanguageDataBase::getText(m_kind.availableKey) +
           bankHundredthsText(BusinessManager::getInstance()->getBalance().curAccountBalance);
}

void BusinessTransferPanel::refreshAvailable()
{
    if (auto* label = dynamic_cast<Label*>(getChildByTag(kAvailableTag)))
        label->setString(availableText());
}

// Heights are measured from the page's bottom edge and lowered by the top offset: at scale 1 with
// an offset of 30, the phone row goes to 290 - 30 = 260.
void BusinessTransferPanel::layoutForSize(float width, float height)
{
    const float scale = Quorvan::UIScale;
    const float t = getTopOffset();
    const struct {
        int tag;
        float x;
        float y;
    } places[] = {
        {kAvailableTag, 20 * scale, 360 * scale - t}, {kPhoneTag, width / 2, 290 * scale - t},
        {kAmountTag, width / 2, 215 * scale - t},     {kSubmitTag, width / 2, 148 * scale - t},
        {kNoteTag, 20 * scale, 108 * scale - t},
    };
    // A tag without a child is passed over, as happens to the note when the kind has no note key.
    for (const auto& place : places) {
        if (Node* node = getChildByTag(place.tag))
            node->setPosition(place.x, place.y);
    }
    if (auto* note = dynamic_cast<Label*>(getChildByTag(kNoteTag))) {
        // The width leaves 20 x scale on either side of the text; the height of 0 lets the note
        // grow by as many lines as it needs.
        note->setDimensions(width - 40 * scale, 0);
        note->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    }
    setContentSize(Size(width, height));
    layoutInputs(amountRowSize(width));
}

void BusinessTransferPanel::show()
{
    BusinessPanelBase::show();
    if (Node* phone = getChildByTag(kPhoneTag))
        static_cast<IconTitleInput*>(phone)->setEnabled(false);
}

void BusinessTransferPanel::setInputsEnabled(bool enabled)
{
    BusinessPanelBase::setInputsEnabled(enabled);
    if (m_submitButton != nullptr)
        m_submitButton->setEventsEnabled(enabled);
}

void BusinessTransferPanel::resetInputs()
{
    if (getInputs().size() > 1)
        getInputs()[1]->clearInput();
}

void BusinessTransferPanel::onWindowResized(float width, float height)
{
    layoutForSize(width, height);
}

void BusinessTransferPanel::centerInWindow()
{
    BusinessMoney::centerOpenPage();
}

void BusinessTransferPanel::onSubmit(PanelButton* sender)
{
    if (BusinessManager::isLoadingShown() || sender == nullptr || sender->getTag() != kSubmitTag)
        return;
    const std::string typed = getInputs().size() > 1 ? getInputs()[1]->getText() : std::string();
    const int64_t amount = typedAmount(typed);
    if (amount <= 0)
        return;
    // Kept in a member because the dialog answers after this call has returned. An amount of zero
    // or less never gets this far, so no dialog opens for it.
    m_pendingAmount = amount;
    confirmAmount(this, m_kind.confirmKey, amount,
                  [this](MessagePanel* dialog, int button) { onConfirm(dialog, button); });
}

void BusinessTransferPanel::onConfirm(MessagePanel* /*dialog*/, int button)
{
    // Taken and cleared before the button is looked at, so a declined amount cannot go out with a
    // later answer, and a second answer finds 0 and stops.
    const int64_t amount = m_pendingAmount;
    m_pendingAmount = 0;
    if (button != MessagePanel::kRightTag || amount <= 0)
        return;
    // The withdrawal waits for the bank from the press on.
    if (m_kind.direction == 1)
        BusinessManager::showLoading();
    HandleIcbcMetalMsg::getInstance()->requestTransfer(amount, m_kind.direction);
}
