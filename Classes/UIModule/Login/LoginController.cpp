/*
 * Runs member sign-in, visitor sign-in, password reset and registration from one shared object.
 * Input is checked, the request goes out through SignInChecks and the waiting overlay is raised;
 * the methods return without waiting for a reply. That overlay also acts as a lock, because
 * acceptPress turns presses down while it is loading. m_account and m_password hold the pair last
 * read from storage or last submitted through login.
 */
#include "Classes/UIModule/Login/LoginController.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/SignInChecks.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

constexpr float kVisitorDialogWidth = 300;
constexpr float kVisitorDialogHeight = 200;

}  // namespace

// Built on the first call and kept until the program ends, so callers must not delete it, and
// callbacks may hold on to it.
LoginController* LoginController::getInstance()
{
    static LoginController instance;
    return &instance;
}

// exists is asked first, so getInstance is reached only when there is an overlay to question.
bool LoginController::isLoading() { return WaitingView::exists() && WaitingView::getInstance()->isLoading(); }

// The sender is only tested for null. The click sound belongs to accepted presses, so a refused
// one stays silent.
bool LoginController::acceptPress(const void* sender)
{
    if (sender == nullptr || isLoading())
        return false;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    return true;
}

void LoginController::showLoading(float seconds)
{
    if (WaitingView* overlay = WaitingView::getInstance())
        overlay->switchLoading(true, seconds, false);
}

void LoginController::loadSavedAccount()
{
    UserData* user = UserData::getInstance();
    user->readSavedAccount(m_account, m_password);
    user->loadRecentAccounts();
}

// The reload has to come last: it replaces the pair held in memory with what storage contains
// after the clearing, and refreshes the recent accounts as well.
void LoginController::forgetSavedAccount()
{
    UserData* user = UserData::getInstance();
    user->setAccount("");
    user->setPassword("");
    user->setLoginSid("");
    user->clearAccount();
    loadSavedAccount();
}

// True means that the request was handed over, not that a code has arrived. The overlay is not
// raised here.
bool LoginController::requestSmsCode(const std::string& phone)
{
    if (!SignInChecks::passesPhone(phone))
        return false;
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: code asked for");
    SignInChecks::sendSmsCode(phone, true);
    return true;
}

void LoginController::login(const std::string& account, const std::string& password)
{
    if (!signInAsMember(account, password, kLoadingSeconds))
        return;
    // Kept only once the input has passed and the request is out, so refused input leaves the
    // earlier pair in place. The server may still reject the new one.
    m_account = account;
    m_password = password;
}

bool LoginController::signInAsMember(const std::string& account, const std::string& password, float loadingSeconds)
{
    if (!SignInChecks::passesLogin(account, password))
        return false;
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: member");
    SignInChecks::signInAsMember(account, password);
    showLoading(loadingSeconds);
    return true;
}

// The checks run in a fixed order and stop at the first failure, so at most one of the notices
// below appears for each attempt.
void LoginController::resetPasswordBySms(const std::string& phone, const std::string& password,
                                         const std::string& confirmation, const std::string& code)
{
    if (!SignInChecks::passesPhone(phone))
        return;
    if (phone.empty() || password.empty() || code.empty()) {
        SignInChecks::showFailure("inputErr");
        return;
    }
    if (password != confirmation) {
        SignInChecks::showFailure("errPassword");
        return;
    }
    // The limits are inclusive and count bytes, not characters: six three-byte characters count as
    // 18.
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes) {
        SignInChecks::showFailure("modifyError");
        return;
    }
    sendPasswordReset(phone, password, code, kLoadingSeconds);
}

// Does no checking, unlike sendRegistration, so a direct caller has to validate the input first.
void LoginController::sendPasswordReset(const std::string& phone, const std::string& password,
                                        const std::string& code, float loadingSeconds)
{
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: password reset");
    // The code comes before the password here, the reverse of this method's own parameters. All
    // are strings, so the compiler would not notice a swap.
    SignInChecks::sendPasswordReset(phone, code, password);
    showLoading(loadingSeconds);
}

void LoginController::registerAccount(const std::string& phone, const std::string& password,
                                      const std::string& nickname, const std::string& code)
{
    sendRegistration(phone, password, nickname, code, kLoadingSeconds);
}

void LoginController::sendRegistration(const std::string& phone, const std::string& password,
                                       const std::string& nickname, const std::string& code, float loadingSeconds)
{
    if (!SignInChecks::passesRegistration(phone, password, nickname, code))
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: registration");
    SignInChecks::sendRegistration(phone, password, nickname, code);
    showLoading(loadingSeconds);
}

// With a null owner the login type is still stored, but no question is asked.
void LoginController::askVisitorSignIn(Node* owner)
{
    UserData::getInstance()->setLoginType(1);
    if (owner == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    MessagePanel* dialog = MessagePanel::create(
        SkinDataBase::getCurColor(7), Size(kVisitorDialogWidth * scale, kVisitorDialogHeight * scale),
        "touristsMessage", "noTrade", "yesTrade", owner,
        [this](MessagePanel* answered, int tag) { onVisitorConfirm(answered, tag); });
    if (dialog == nullptr)
        return;
    owner->addChild(dialog, kVisitorDialogZOrder);
    const Size window = Director::getInstance()->getWinSize();
    // The cast drops half pixels: a window 1135 wide gives 567. The position is relative to the
    // owner, so the dialog is centred only if the owner's origin is the window's.
    dialog->setPosition(float(int(window.width / 2)), float(int(window.height / 2)));
    dialog->showPanel();
}

// Either answer closes the dialog, and only the right-hand button goes on to sign in. Closing
// comes first, so the dialog is dismissed before the waiting overlay is raised.
void LoginController::onVisitorConfirm(MessagePanel* dialog, int tag)
{
    if (dialog != nullptr)
        dialog->closeAndRemove();
    if (tag != MessagePanel::kRightTag)
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: visitor");
    SignInChecks::signInAsVisitor();
    showLoading();
}
