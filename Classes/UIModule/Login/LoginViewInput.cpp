/*
 * Turns what the user does on the log-in, registration and password-reset pages into calls on
 * LoginController and SignInChecks, and keeps the pages' controls in step. Clicks and the Enter
 * key meet in onButton, which picks the action by the sender's tag. One countdown serves both
 * SMS-code buttons, and m_countdownRunning keeps the page-enabling methods from switching a
 * counting button back on. m_resetRowEnabled does the like for the new-password row, which opens
 * once the phone and code have the right form. m_account and m_password follow the recent accounts
 * and an accepted log-in.
 */
#include "Classes/UIModule/Login/LoginView.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "Classes/UIModule/Login/RecentAccountItems.h"
#include "Classes/UIModule/Login/SignInChecks.h"
#include "engine/scene/Label.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr size_t kPhoneLength = 11;
// Out of 255, so the caption of the closed reset button shows at about 24 per cent.
constexpr uint8_t kDimmedCaption = 60;
const Color3B kSubmitColour(48, 109, 246);
const Color3B kSubmitPressedColour(52, 75, 194);

const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

// A null control, or one that is no EventBaseNode, is skipped, since dynamic_cast gives null for
// both. Callers can therefore pass the result of getControl unchecked.
void setControlEnabled(Node* control, bool enabled)
{
    if (auto* button = dynamic_cast<EventBaseNode*>(control))
        button->setEventsEnabled(enabled);
}

}  // namespace

// onEnterKey calls this directly with a page's submit button, so a case can run without a click,
// and the null check also covers a button that getControl did not find. Returning while a request
// is loading keeps a second one from starting on top of it.
void LoginView::onButton(Node* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender == nullptr || LoginController::isLoading())
        return;
    switch (sender->getTag()) {
    case kLoginTag: {
        const std::string account = getField(kAccountField)->getText();
        const std::string password = getField(kPasswordField)->getText();
        // The credentials are remembered only after signInAsMember returns true; otherwise
        // m_account and m_password keep their earlier values, whatever the fields hold.
        if (!LoginController::signInAsMember(account, password, kLoadingSeconds))
            return;
        m_account = account;
        m_password = password;
        break;
    }
    case kToRegisterTag:
        clearAllFields();
        goToPage(kRegisterPage);
        break;
    case kQrTag:
        // A press while a QR view exists does nothing, so a view that already has a parent is not
        // added again.
        if (!QRCodeView::exists()) {
            if (QRCodeView* view = QRCodeView::getInstance()) {
                view->setPosition(m_pages[kLoginPage].frame->getPosition());
                addChild(view, kQrZOrder);
                view->showPanel();
            }
        }
        break;
    case kToResetTag:
        clearAllFields();
        goToPage(kResetPage);
        break;
    case kVisitorTag:
        LoginController::getInstance()->askVisitorSignIn(this);
        break;
    case kClearTag:
        getField(kPasswordField)->setText("");
        break;
    case kRegisterCodeTag:
        requestSmsCode(kRegisterPage);
        break;
    case kRegisterTag: {
        const std::string phone = getField(kRegisterPhoneField)->getText();
        const std::string password = getField(kRegisterPasswordField)->getText();
        const std::string nickname = getField(kNicknameField)->getText();
        const std::string code = getField(kRegisterCodeField)->getText();
        LoginController::sendRegistration(phone, password, nickname, code, kLoadingSeconds);
        break;
    }
    case kBackTag:
        clearAllFields();
        goBackToLogin();
        break;
    case kResetCodeTag:
        requestSmsCode(kResetPage);
        break;
    case kResetTag: {
        const std::string phone = getField(kResetPhoneField)->getText();
        const std::string password = getField(kNewPasswordField)->getText();
        const std::string code = getField(kResetCodeField)->getText();
        // Checked here although the button stays off until phone and code look right: onEnterKey
        // reaches this case without the button's events, and onTextChanged never looks at the
        // password, so an empty one has to be caught below.
        if (!SignInChecks::passesPhone(phone))
            return;
        if (password.empty() || code.empty()) {
            SignInChecks::showFailure("inputErr");
            return;
        }
        LoginController::sendPasswordReset(phone, password, code, kLoadingSeconds);
        break;
    }
    default:
        break;
    }
}

// ---- keys

void LoginView::onEnterKey(CCCursorTextField* field)
{
    // The field's tag tells its page: above 30000 reset, above 20000 registration, the rest
    // log-in. The higher limit is tested first because a tag such as 30001 passes both. Only
    // log-in also asks for m_enterLoginEnabled.
    if (field == nullptr || LoginController::isLoading())
        return;
    const int tag = field->getTag();
    if (tag > 30000)
        onButton(getControl(kResetTag));
    else if (tag > 20000)
        onButton(getControl(kRegisterTag));
    else if (m_enterLoginEnabled)
        onButton(getControl(kLoginTag));
}

// Moves the cursor to the next field of the same page, in the order of that page's fields vector.
// A field that is not in the vector moves nothing.
void LoginView::onTabKey(CCCursorTextField* field)
{
    if (field == nullptr || LoginController::isLoading())
        return;
    const int page = field->getTag() > 30000 ? kResetPage : field->getTag() > 20000 ? kRegisterPage : kLoginPage;
    const std::vector<CCCursorTextField*>& fields = m_pages[page].fields;
    size_t at = 0;
    while (at < fields.size() && fields[at] != field)
        ++at;
    if (at == fields.size())
        return;
    // From the last row back to the first; a disabled new-password row is
    // skipped.
    for (size_t step = 1; step < fields.size(); ++step) {
        // With three fields and at = 2, step 1 gives (2 + 1) % 3 = 0, the first field. step stays
        // below fields.size(), so the search never returns to the starting field, and a page with
        // one field does nothing.
        CCCursorTextField* next = fields[(at + step) % fields.size()];
        if (next->getTag() == kNewPasswordField && !m_resetRowEnabled)
            continue;
        next->openIME();
        return;
    }
}

void LoginView::onTextChanged()
{
    const std::string phone = getField(kResetPhoneField)->getText();
    const std::string code = getField(kResetCodeField)->getText();
    // The length is tested before phone[0] is read, so an empty phone is never indexed. Eleven
    // characters starting with '2' keep the row closed even when the code is complete.
    setResetPasswordRowEnabled(phone.size() == kPhoneLength && phone[0] == '1' &&
                               code.size() == SignInChecks::kCodeLength);
}

// ---- the SMS-code countdown

void LoginView::requestSmsCode(int page)
{
    const std::string phone = getField(page == kRegisterPage ? kRegisterPhoneField : kResetPhoneField)->getText();
    if (!SignInChecks::passesPhone(phone))
        return;
    // The button goes off before the request is sent; the end of the countdown, in stopCountdown,
    // turns it on again. A phone that fails the check above leaves it usable for another try.
    setControlEnabled(getControl(page == kRegisterPage ? kRegisterCodeTag : kResetCodeTag), false);
    startCountdown();
    SignInChecks::sendSmsCode(phone, page == kResetPage);
}

// Does not reset m_countdown: stopCountdown has left it at kCountdownStart for the next run, and a
// restart in mid-count goes on from the current number. The caption first changes one second
// later, at the first tick.
void LoginView::startCountdown()
{
    m_countdownRunning = true;
    unschedule(scheduleSelector(&LoginView::onCountdownTick));
    schedule(scheduleSelector(&LoginView::onCountdownTick), 1.0f);
}

void LoginView::onCountdownTick(float)
{
    // Tested before the decrement, so zero is shown for one tick: with 1 left, this tick shows
    // "(0)" and the next one restores the button.
    if (m_countdown <= 0) {
        stopCountdown();
        return;
    }
    --m_countdown;
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s(%d)", translated("GetVerification").c_str(), m_countdown);
    showCountdownCaptions(caption);
}

// Turns on only the code button of the current page. The other page's button comes back when
// setRegisterPageEnabled or setResetPageEnabled is called with true, which is why
// m_countdownRunning has to be cleared here.
void LoginView::stopCountdown()
{
    m_countdown = kCountdownStart;
    m_countdownRunning = false;
    if (m_currentPage == kRegisterPage)
        setControlEnabled(getControl(kRegisterCodeTag), true);
    else if (m_currentPage == kResetPage)
        setControlEnabled(getControl(kResetCodeTag), true);
    showCountdownCaptions(translated("GetVerification"));
    unschedule(scheduleSelector(&LoginView::onCountdownTick));
}

// Both code buttons get the caption, so the number is right on whichever page the user turns to
// during the countdown. A missing button or caption is skipped.
void LoginView::showCountdownCaptions(const std::string& caption)
{
    for (int tag : {kRegisterCodeTag, kResetCodeTag}) {
        Node* button = getControl(tag);
        if (auto* label = button != nullptr ? dynamic_cast<LangLabelTTF*>(button->getChildByName("caption")) : nullptr)
            label->setPlainString(caption);
    }
}

// ---- enabling the pages

void LoginView::setLoginPageEnabled(bool enabled)
{
    m_loginPageEnabled = enabled;
    // The log-in button needs both the page and m_loginButtonReady; the other controls follow the
    // page alone.
    for (Node* control : m_pages[kLoginPage].controls)
        setControlEnabled(control, control->getTag() == kLoginTag ? enabled && m_loginButtonReady : enabled);
    for (CCCursorTextField* field : m_pages[kLoginPage].fields)
        field->setTouchEnabled(enabled);
    if (m_recentList != nullptr)
        m_recentList->setEventsEnabled(enabled);
}

void LoginView::setRegisterPageEnabled(bool enabled)
{
    for (Node* control : m_pages[kRegisterPage].controls) {
        // The code button is passed over in one case only, when the page is turned on during a
        // countdown; otherwise a new code could be requested before the count ends. Turning the
        // page off reaches every control.
        if (control->getTag() != kRegisterCodeTag || !enabled || !m_countdownRunning)
            setControlEnabled(control, enabled);
    }
    for (CCCursorTextField* field : m_pages[kRegisterPage].fields)
        field->setTouchEnabled(enabled);
}

void LoginView::setResetPageEnabled(bool enabled)
{
    // The submit button and the new-password field need both the page and the row.
    // m_resetRowEnabled itself is not changed, so turning the page off and on again brings the row
    // back as it was.
    const bool rowEnabled = enabled && m_resetRowEnabled;
    for (Node* control : m_pages[kResetPage].controls) {
        if (control->getTag() == kResetTag)
            setControlEnabled(control, rowEnabled);
        else if (control->getTag() != kResetCodeTag || !enabled || !m_countdownRunning)
            setControlEnabled(control, enabled);
    }
    for (CCCursorTextField* field : m_pages[kResetPage].fields)
        field->setTouchEnabled(field->getTag() == kNewPasswordField ? rowEnabled : enabled);
}

void LoginView::setResetPasswordRowEnabled(bool enabled)
{
    // onTextChanged calls this whether or not its answer has changed, so an unchanged state must
    // cost nothing.
    if (m_resetRowEnabled == enabled)
        return;
    m_resetRowEnabled = enabled;
    CCCursorTextField* field = getField(kNewPasswordField);
    auto* submit = dynamic_cast<PanelButton*>(getControl(kResetTag));
    if (field == nullptr || submit == nullptr)
        return;
    // rows[1] is tinted together with the new-password field, so that row has to stay second in
    // the page's rows.
    Node* row = m_pages[kResetPage].rows[1];
    auto* caption = dynamic_cast<Label*>(submit->getChildByName("caption"));
    if (enabled) {
        field->setTouchEnabled(true);
        row->setColor(Color3B(255, 255, 255));
        submit->setEventsEnabled(true);
        // Closing the row paints the button with skin(3), so its normal and pressed colours must
        // both be set again.
        submit->setNormalImageColor(kSubmitColour);
        submit->setSelectedImageColor(kSubmitPressedColour);
        if (caption != nullptr) {
            caption->setColor(skin(5));
            caption->setOpacity(255);
        }
        return;
    }
    field->closeIME();
    field->setTouchEnabled(false);
    field->setTextColor(Color4B::fromColor3B(skin(5), 255));
    row->setColor(skin(3));
    submit->setEventsEnabled(false);
    submit->setImageColor(skin(3));
    if (caption != nullptr) {
        caption->setColor(skin(5));
        caption->setOpacity(kDimmedCaption);
    }
}

// ---- fields and recent accounts

void LoginView::clearAllFields()
{
    // Empties the fields only; m_account and m_password keep their values.
    for (PageParts& page : m_pages) {
        for (CCCursorTextField* field : page.fields)
            field->setText("");
    }
}

// An index of 0 or more first removes that record; a negative one removes nothing. -2 leaves both
// fields empty, while the others fill them from the first record left. With two records and index
// 0, the former second one ends up in the fields.
void LoginView::fillRecentAccounts(int index)
{
    UserData* user = UserData::getInstance();
    if (index >= 0)
        user->removeRecentAt(index);
    const auto& recent = user->getRecentAccounts();
    rebuildRecentItems(m_recentList, recent, Color3B(0, 0, 0), Color3B(255, 255, 255), index < 0);
    const bool fill = !recent.empty() && index != -2;
    m_account = fill ? recent.front().first : std::string();
    m_password = fill ? recent.front().second : std::string();
    getField(kAccountField)->setText(m_account);
    getField(kPasswordField)->setText(m_password);
}

void LoginView::onRecentAccountChosen(int index)
{
    const auto& recent = UserData::getInstance()->getRecentAccounts();
    // An index outside the list leaves the fields and both members as they were. A valid one only
    // fills them in; signing in remains a separate step.
    if (index < 0 || size_t(index) >= recent.size())
        return;
    m_account = recent[size_t(index)].first;
    m_password = recent[size_t(index)].second;
    getField(kAccountField)->setText(m_account);
    getField(kPasswordField)->setText(m_password);
}
