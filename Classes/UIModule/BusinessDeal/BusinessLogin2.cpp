/*
 * Builds the popup for signing in to the bank account, reads its input rows and passes what was
 * typed on to be sent. The form is settled once, in init, from BusinessManager's needs-binding
 * flag; it decides which rows exist, and the rows are later read by position, so their order is
 * part of the contract with submit(). Button presses arrive in onButton and are told apart by tag.
 * A binding goes straight to HandleIcbcMetalMsg, a plain login through BusinessManager::sendLogin.
 * The result comes back later through onBusinessLoginSuccess, which runs the opener's callback and
 * hides the popup.
 */
#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify.h"
#include "Classes/UIModule/BusinessDeal/BusinessQR.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;
using BankPanelKit::notice;

// Set by create(), not by the constructor, and held until the destructor runs, so a popup that is
// hidden but not yet removed still counts as existing.
BusinessLogin2* BusinessLogin2::s_instance = nullptr;

namespace {

// Sizes here are design units and are multiplied by Quorvan::UIScale where they are used.
constexpr float kWidth = 487;
constexpr float kBindingHeight = 465;
// 110 units less than the binding form: two rows fewer at 55 units each.
constexpr float kLoginHeight = 355;
constexpr float kRowWidth = 280;
constexpr float kRowHeight = 40;
// Rows are spaced 55 apart, and the shift is added for the binding form and subtracted for the
// login form.
constexpr float kRowShift = 55;
constexpr int kAccountLength = 32;
constexpr int kCodeLength = 8;
constexpr int kAnyInput = 4;
constexpr float kIconSize = 47;
constexpr const char* kSmsKey = "GetVerification";

// Looked up again at each call instead of being kept, so that applySkin() gets the colours of the
// skin that is current then.
const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

} // namespace

void BusinessLogin2::openPanel()
{
    showWithCallback(nullptr);
}

void BusinessLogin2::closePanel()
{
    if (s_instance != nullptr)
        s_instance->hide();
}

BusinessLogin2* BusinessLogin2::showWithCallback(const std::function<void()>& afterSignIn)
{
    WidgetPopupLayer* layer = WidgetNeighbours::popupLayer();
    if (s_instance != nullptr || layer == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    // init reads the same flag again to choose the rows. Both reads happen within this one call,
    // so the height and the form agree; a direct caller of create() has to pass a height that fits
    // the form.
    const float height = BusinessManager::getInstance()->needsBinding() ? kBindingHeight : kLoginHeight;
    BusinessLogin2* popup = create(skin()[7], Size(kWidth * scale, height * scale));
    if (popup == nullptr)
        return nullptr;
    popup->m_afterSignIn = afterSignIn;
    layer->hostPopup(popup);
    popup->centerInWindow();
    popup->show();
    return popup;
}

// Only the login popup itself is the one instance; the popups built on it
// keep their own.
BusinessLogin2* BusinessLogin2::create(const Color3B& colour, const Size& size)
{
    auto* popup = new BusinessLogin2();
    // Stored without looking at an earlier value and before init has succeeded, so after a failed
    // init the slot is free again only once the popup is destroyed.
    s_instance = popup;
    return engine::autoreleasedIf(popup, popup->init(colour, size));
}

BusinessLogin2::BusinessLogin2() = default;

BusinessLogin2::~BusinessLogin2()
{
    // A newer popup may have taken the slot, since create() overwrites it; the older one must not
    // clear that entry when it goes.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessLogin2::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    m_binding = BusinessManager::getInstance()->needsBinding();
    // With the shift, the binding rows at 270, 215, 160 and 105 land at 325, 270, 215 and 160, and
    // the login rows at 270 and 215 land at 215 and 160. The lowest row is thus at 160 in both
    // forms, above the submit button at 60.
    m_rowOffset = m_binding ? kRowShift : -kRowShift;
    addTitle(Size(w, 30 * scale), "BLoginTitle", false, 14 * scale);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    setAutoClose(true);
    PanelButton* qr = PanelButton::create("ic_qrcode.png", "ic_qrcode.png");
    if (qr == nullptr)
        return false;
    qr->setTag(kQrTag);
    qr->setAnchorPoint(Vec2(0.5f, 0.5f));
    qr->setPosition(w - 40 * scale, h - 60 * scale);
    qr->setImageColor(skin()[5]);
    qr->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(qr);
    addChild(qr);

    Sprite* icon = Sprite::createWithSpriteFrameName("cusinishIcon.png");
    if (icon == nullptr)
        icon = Sprite::createWithSpriteFrameName("rili_g_defualt.png");
    if (icon != nullptr) {
        // Scales by width alone, so the icon keeps its proportions: a frame 94 wide is drawn at
        // half size times the UI scale. The fallback frame, if used, gets the same treatment.
        icon->setScale(kIconSize * scale / icon->getContentSize().width);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(19 * scale, h - 43 * scale);
        addChild(icon);
    }
    // y is the distance down from the top edge, unlike the rows, which are measured from the
    // bottom; colour is an index into the skin record.
    const struct {
        const char* key;
        float fontSize;
        float y;
        int colour;
    } titles[] = {{"BusinessTitle1", 14, 58, 5}, {"BusinessTitle2", 11, 80, 10}};
    for (const auto& title : titles) {
        LangLabelTTF* label = LangLabelTTF::create(title.key, Quorvan::MainFontFile, title.fontSize * scale);
        if (label == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(79 * scale, h - title.y * scale);
        label->setColor(skin()[title.colour]);
        addChild(label);
    }

    // The order of these calls fixes the indices that askForSmsCode() and submit() read: 0
    // transaction code, 1 document number, 2 verification code, 3 new password. Moving a row means
    // changing both methods.
    if (m_binding) {
        if (!addRow("ic_transactionCode.png", "transactionCode", "transactionCodeP", 270, false) ||
            !addRow("ic_pagework.png", "PaperWork_0", "PaperWorkPP_0", 215, false) ||
            !addRow("ic_verification.png", "vCode", "pCode", 160, false) || !addSmsButton(160) ||
            !addRow("ic_pwd.png", "setPWD", "inputPwd", 105, true))
            return false;
    } else {
        // Here index 1 is the password, where the binding form has the document number.
        if (!addRow("ic_transactionCode.png", "transactionCode", "transactionCodeP", 270, false) ||
            !addRow("ic_pwd.png", "password", "inputPwd", 215, true))
            return false;
        // Fills in the transaction code row, which the addRow calls above have just put first,
        // with the client id already known.
        getInputs()[0]->setText(BusinessManager::getInstance()->getClientIdText());
        LangLabelButton* forget = LangLabelButton::create("forget", 14 * scale, false, true);
        if (forget == nullptr)
            return false;
        forget->setAnchorPoint(Vec2(1, 0.5f));
        forget->setPosition(w - 25 * scale, h * 0.05f);
        m_forgetLink = forget;
        forget->clickCallback = [this](LangLabelButton* sender) { onForget(sender); };
        addChildButton(forget);
        addChild(forget);
    }
    if (!addSubmitButton())
        return false;
    // Comes after the controls are made, because the form's optional ones are coloured only if
    // they exist by now.
    applySkin();
    return true;
}

bool BusinessLogin2::addRow(const char* icon, const char* titleKey, const char* placeholderKey, float y, bool masked)
{
    const float scale = Quorvan::UIScale;
    // The comparison is made on a std::string so that it compares the text; two char pointers
    // would compare addresses. A match limits the row to 8 characters instead of 32.
    const bool code = std::string(titleKey) == "vCode";
    IconTitleInput* row = createIconTitleInput(icon, titleKey, placeholderKey,
                                               Size(kRowWidth * scale, kRowHeight * scale),
                                               code ? kCodeLength : kAccountLength, kAnyInput);
    if (row == nullptr)
        return false;
    // The tag is the row's index in getInputs(), the same number that rowText() takes.
    row->setTag(int(getInputs().size() - 1));
    row->setPosition(getContentSize().width / 2, (y + m_rowOffset) * scale);
    row->getTextField()->setPasswordMode(masked);
    return true;
}

// Must get the same y as the verification code row to stand level with it; both pass 160.
bool BusinessLogin2::addSmsButton(float y)
{
    const float scale = Quorvan::UIScale;
    m_smsButton = PanelButton::createFrameButton("whiteFrame.png", Size(90 * scale, 26 * scale), skin()[5], skin()[5]);
    m_smsCaption = LangLabelTTF::create(kSmsKey, Quorvan::MainFontFile, 11 * scale);
    if (m_smsButton == nullptr || m_smsCaption == nullptr)
        return false;
    m_smsButton->setTag(kSmsTag);
    m_smsButton->setPosition(getContentSize().width - 85 * scale, (y + m_rowOffset) * scale);
    m_smsButton->clickCallback = [this](PanelButton* button) { onButton(button); };
    m_smsCaption->setTag(kSmsCaptionTag);
    m_smsCaption->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_smsButton->addChild(m_smsCaption, 1);
    addChildButton(m_smsButton);
    addChild(m_smsButton, 1);
    return true;
}

// Both forms share one tag and differ in the caption alone; submit() picks the request by
// m_binding.
bool BusinessLogin2::addSubmitButton()
{
    const float scale = Quorvan::UIScale;
    m_submitButton =
        BankPanelKit::captionedButton(skin()[0], Size(kRowWidth * scale, 36 * scale), m_binding ? "Binding" : "Login",
                                      14 * scale, Color3B::WHITE, kSubmitTag);
    if (m_submitButton == nullptr)
        return false;
    m_submitButton->setPosition(getContentSize().width / 2, 60 * scale);
    m_submitButton->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(m_submitButton);
    addChild(m_submitButton);
    return true;
}

std::string BusinessLogin2::rowText(size_t index) const
{
    // A missing row reads as an empty string, which the callers treat as input not filled in.
    return index < getInputs().size() ? getInputs()[index]->getText() : std::string();
}

void BusinessLogin2::onButton(PanelButton* button)
{
    // While the waiting view is up, presses are dropped, those on the close button included.
    if (button == nullptr || BusinessManager::isLoadingShown())
        return;
    switch (button->getTag()) {
    case kSmsTag:
        playEffectIfEnabled("res/audio/mouseHover.mp3");
        askForSmsCode();
        break;
    case kQrTag:
        playEffectIfEnabled("res/audio/mouseHover.mp3");
        openQrSignIn();
        break;
    case kSubmitTag:
        playEffectIfEnabled("res/audio/mouseHover.mp3");
        submit();
        break;
    case kCloseTag:
        playEffectIfEnabled("res/audio/mouseHover.mp3");
        hide();
        break;
    default:
        break;
    }
}

void BusinessLogin2::askForSmsCode()
{
    // The login form has no SMS button, and startCountdown() uses the pointer unchecked, so this
    // test has to come first.
    if (!m_binding || m_smsButton == nullptr)
        return;
    const std::string account = rowText(0);
    const std::string idNumber = rowText(1);
    if (account.empty() || idNumber.empty()) {
        notice("inputErr");
        return;
    }
    // Starts before the request goes out, so a second press cannot ask for another message
    // meanwhile; the wait does not depend on the reply.
    startCountdown();
    HandleIcbcMetalMsg::getInstance()->requestLoginSms(account, m_documentType, idNumber);
}

void BusinessLogin2::startCountdown()
{
    m_smsButton->setEventsEnabled(false);
    setSmsButtonState(false);
    schedule(scheduleSelector(&BusinessLogin2::onSmsCountdown), 1.0f);
}

void BusinessLogin2::onSmsCountdown(float /*elapsed*/)
{
    // Counts before it writes: the first tick turns 60 into 59 and shows that, the sixtieth shows
    // 0, and the next one falls through to the reset below.
    if (m_countdown >= 1) {
        --m_countdown;
        char text[128];
        std::snprintf(text, sizeof text, "%s(%d)", LanguageDataBase::getText(kSmsKey).c_str(), m_countdown);
        m_smsCaption->setPlainString(text);
        return;
    }
    unschedule(scheduleSelector(&BusinessLogin2::onSmsCountdown));
    m_smsButton->setEventsEnabled(true);
    setSmsButtonState(true);
    // Back to the start value for the next request; applySkin() also takes this value as the sign
    // that no countdown is running.
    m_countdown = kCountdownStart;
    m_smsCaption->setLangKey(kSmsKey, true);
}

// While the QR popup is open a press on it must not close this one.
void BusinessLogin2::openQrSignIn()
{
    if (BusinessQR::exists())
        return;
    setAutoClose(false);
    if (BusinessQR* qr = BusinessQR::showWithCallback([this] { setAutoClose(true); }))
        qr->setOpener(this);
}

void BusinessLogin2::submit()
{
    const std::string account = rowText(0);
    // The document number in the binding form, the password in the login form.
    const std::string second = rowText(1);
    if (account.empty() || second.empty()) {
        notice("inputErr");
        return;
    }
    if (!m_binding) {
        BusinessManager::getInstance()->sendLogin(account, second, 1);
        return;
    }
    const std::string code = rowText(2);
    const std::string password = rowText(3);
    if (code.empty() || password.empty()) {
        notice("inputErr");
        return;
    }
    // The document number goes in after the code, not in row order, and the password last.
    HandleIcbcMetalMsg::getInstance()->login(account, m_documentType, code, second, password);
}

void BusinessLogin2::onForget(Ref* /*sender*/)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    BusinessPWDModify::showOnce();
}

void BusinessLogin2::setSmsButtonState(bool enabled)
{
    // The caption needs no check of its own: addSmsButton() makes init fail unless button and
    // caption were both made.
    if (m_smsButton == nullptr)
        return;
    const Color3B& colour = skin()[enabled ? 5 : 12];
    m_smsButton->setImageColor(colour);
    m_smsCaption->setColor(colour);
}

void BusinessLogin2::applySkin()
{
    // Each form lacks one of the two controls below, the binding form the link and the login form
    // the SMS button, hence the null checks.
    BusinessPanelBase::applySkin();
    // A link reads as the panel's text and lights up in the accent colour.
    if (m_forgetLink != nullptr)
        m_forgetLink->setTextColor(skin()[5], skin()[0]);
    if (m_smsButton != nullptr)
        setSmsButtonState(m_countdown == kCountdownStart);
}

void BusinessLogin2::hidePanel()
{
    BusinessPanelBase::hidePanel();
    setInputsEnabled(false);
    // Removal waits a frame because hiding can start inside one of this popup's own button
    // callbacks, and deleting it there would destroy the object whose method is still running.
    // m_removing keeps repeated hides from asking twice.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}

void BusinessLogin2::onBusinessLoginSuccess()
{
    // openPanel() passes no callback, and calling an empty std::function would throw. It runs
    // ahead of hide(), while the popup is still shown.
    if (m_afterSignIn)
        m_afterSignIn();
    hide();
}
