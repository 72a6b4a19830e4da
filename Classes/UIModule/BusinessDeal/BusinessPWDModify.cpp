/*
 * Runs the popup that collects a document number and a texted code and sends them off for
 * checking. showOnce creates, hosts and shows it, while init builds the rows, the code button and
 * the submit button, then subscribes to the reply event. Presses end up in onButton, which reads
 * the rows by their creation index and sends a request without waiting for an answer. Success
 * comes back as "onBusinessPwdModify0", and onPwdVerified then hides this popup and opens
 * BusinessPWDModify2. s_instance ties these together: it is what keeps showOnce from opening a
 * second popup.
 */
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify2.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

using namespace engine;
using namespace BankPanelKit;

BusinessPWDModify* BusinessPWDModify::s_instance = nullptr;

namespace {

// Unscaled units; wherever these sizes are used they are multiplied by Quorvan::UIScale.
constexpr float kWidth = 450;
constexpr float kHeight = 400;
constexpr float kRowHeight = 50;
constexpr int kAnyInput = 4;
constexpr int kButtonZ = 5;
// Rows in creation order.
constexpr size_t kDocumentRow = 0;
constexpr size_t kPhoneRow = 1;
constexpr size_t kCodeRow = 2;
// 15 characters long, so of the 22 the phone row is created with, 7 are left for the tail.
constexpr const char* kPhoneMask = "* * * * * * *  ";

} // namespace

void BusinessPWDModify::showOnce()
{
    if (s_instance != nullptr)
        return;
    BusinessPWDModify* popup = create();
    if (popup == nullptr)
        return;
    if (!hostPopup(popup)) {
        // The autoreleased popup may outlive this call, so the pointer is dropped by hand;
        // otherwise another showOnce before its destruction would return early.
        s_instance = nullptr;
        return;
    }
    // The qualified name calls the base version directly, bypassing any override further down the
    // hierarchy.
    popup->BusinessPanelBase::centerInWindow();
    popup->show();
}

BusinessPWDModify* BusinessPWDModify::create()
{
    auto* popup = new BusinessPWDModify();
    // Set before init runs, so getInstance() already returns the popup while its rows are being
    // built.
    s_instance = popup;
    const float scale = Quorvan::UIScale;
    return autoreleasedIf(popup, popup->init(skinColour(7), Size(kWidth * scale, kHeight * scale)));
}

BusinessPWDModify::~BusinessPWDModify()
{
    // The listener's lambda holds this, so it must not outlive the popup. The pointer is still
    // null when init stopped before subscribing.
    if (m_verifiedListener != nullptr)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_verifiedListener);
    // After a failed hostPopup the pointer may already belong to a newer popup, which this
    // destructor must not clear.
    if (s_instance == this)
        s_instance = nullptr;
}

Size BusinessPWDModify::getPanelSize() const
{
    const float scale = Quorvan::UIScale;
    return Size(kWidth * scale, kHeight * scale);
}

bool BusinessPWDModify::init(const Color3B& colour, const Size& /*size*/)
{
    const float scale = Quorvan::UIScale;
    // The size argument is ignored: init, addRows and addCodeButton all measure by getPanelSize(),
    // so they agree on one size.
    const Size size = getPanelSize();
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    addTitle(Size(size.width, 30 * scale), "changePassword", false, 14 * scale);
    if (!addRows() || !addCodeButton())
        return false;
    if (BankPanelKit::addSubmitButton(this, kSubmitTag, [this](PanelButton* button) { onButton(button); }) == nullptr)
        return false;
    // Subscribed after every step that can fail, so a half-built popup never reacts to the event.
    m_verifiedListener = listenInMainWindow("onBusinessPwdModify0", [this] { onPwdVerified(); });
    applySkin();
    return true;
}

bool BusinessPWDModify::addRows()
{
    const float scale = Quorvan::UIScale;
    const Size size = getPanelSize();
    const Size rowSize(size.width - 20 * scale, kRowHeight * scale);
    const struct {
        const char* icon;
        const char* titleKey;
        const char* placeholderKey;
        int maxLength;
        int inputMode;
        float y;
    } rows[] = {
        {"ic_pagework.png", "PaperWork_0", "PaperWorkPP_0", kDocumentRowLength, kAnyInput, 325},
        {"ic_phone.png", "cellphone", "account", kDocumentRowLength, kAnyInput, 250},
        // Digits without a leading zero: the code travels as a number.
        {"ic_verification.png", "vCode", "pCode", kCodeRowLength, CursorTextFieldInputMode::Integer, 200},
    };
    // getInputs() is later indexed with kDocumentRow, kPhoneRow and kCodeRow, so reordering the
    // table means changing those constants too.
    for (const auto& entry : rows) {
        IconTitleInput* row = createIconTitleInput(entry.icon, entry.titleKey, entry.placeholderKey, rowSize,
                                                   entry.maxLength, entry.inputMode, nullptr, passwordTitleWidth());
        if (row == nullptr)
            return false;
        row->setPosition(size.width / 2, entry.y * scale);
    }
    IconTitleInput* phone = getInputs()[kPhoneRow];
    phone->setText(kPhoneMask + BusinessManager::getInstance()->getPhoneTail());
    phone->setEnabled(false);
    return true;
}

bool BusinessPWDModify::addCodeButton()
{
    const float scale = Quorvan::UIScale;
    m_smsButton = PanelButton::createFrameButton("whiteFrame.png", Size(95 * scale, 28 * scale), skinColour(5),
                                                 skinColour(5));
    m_smsCaption = LangLabelTTF::create("GetVerification", Quorvan::MainFontFile, 11 * scale);
    if (m_smsButton == nullptr || m_smsCaption == nullptr)
        return false;
    m_smsButton->setTag(kSmsTag);
    // Unscaled, this is x 450 - 85 = 365 at height 200, the same height as the code row, so the
    // button lies over that row's right part.
    m_smsButton->setPosition(getPanelSize().width - 85 * scale, 200 * scale);
    m_smsButton->clickCallback = [this](PanelButton* button) { onButton(button); };
    m_smsCaption->setTag(kSmsCaptionTag);
    m_smsCaption->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_smsButton->addChild(m_smsCaption, 1);
    addChildButton(m_smsButton);
    addChild(m_smsButton, kButtonZ);
    return true;
}

void BusinessPWDModify::setInputsEnabled(bool enabled)
{
    // The base switches the rows together, which would make the masked phone number editable, so
    // that row is disabled again afterwards. The size check covers a call made before the rows
    // exist.
    BusinessLogin2::setInputsEnabled(enabled);
    if (getInputs().size() > kPhoneRow)
        getInputs()[kPhoneRow]->setEnabled(false);
}

void BusinessPWDModify::onButton(PanelButton* button)
{
    if (!takePress(button))
        return;
    const std::string document = getInputs()[kDocumentRow]->getText();
    const std::string& client = BusinessManager::getInstance()->getClientIdText();
    switch (button->getTag()) {
    case kCloseTag:
        hide();
        break;
    case kSmsTag:
        // Checked before the countdown starts, so a forgotten document number does not cost the
        // user a wait.
        if (document.empty()) {
            notice("inputErr");
            break;
        }
        startCountdown();
        HandleIcbcMetalMsg::getInstance()->requestPasswordSms(client, document);
        break;
    case kSubmitTag: {
        const std::string code = getInputs()[kCodeRow]->getText();
        // Only emptiness is tested here; whether the code is right is decided by the reply. The
        // popup stays open until onPwdVerified.
        if (document.empty() || code.empty())
            notice("inputErr");
        else
            HandleIcbcMetalMsg::getInstance()->verifyPassword(client, code, document);
        break;
    }
    default:
        break;
    }
}

// The code is proven: the second step takes over.
void BusinessPWDModify::onPwdVerified()
{
    setAutoClose(false);
    hide();
    // The second step keeps its own s_instance, so it can open although this popup is only removed
    // in the next frame.
    BusinessPWDModify2::showOnce();
}
