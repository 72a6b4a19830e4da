/*
 * Validates what the user typed into the sign-in forms and starts the matching network request.
 * The passes functions stop at the first failure, show its message and return false, so a caller
 * sends only after true. The request functions run no checks themselves; they first set or empty
 * the fields of UserData and then send, and that order matters where the sender works from the
 * saved account.
 */
#include "Classes/UIModule/Login/SignInChecks.h"

#include "Classes/Common/TextChecks.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "engine/core/StringUtils.h"

#include <algorithm>

namespace SignInChecks {

namespace {

// withSid also empties the login sid; sendRegistration passes false and so leaves it as it is.
void forgetCredentials(bool withSid)
{
    UserData* user = UserData::getInstance();
    user->setAccount("");
    user->setPassword("");
    if (withSid)
        user->setLoginSid("");
}

}  // namespace

void showFailure(const std::string& key)
{
    MessageBoxExW::getInstance()->showMessage(key, engine::Color3B(255, 255, 255), kToastSeconds);
}

bool passesPhone(const std::string& phone)
{
    if (IsMobileValid(phone))
        return true;
    showFailure("phoneError");
    return false;
}

// The phone is checked first, so two bad fields still give a single message.
bool passesLogin(const std::string& account, const std::string& password)
{
    if (!passesPhone(account))
        return false;
    if (!password.empty())
        return true;
    showFailure("passwordNilErr");
    return false;
}

bool passesRegistration(const std::string& phone, const std::string& password, const std::string& nickname,
                        const std::string& code)
{
    if (!passesPhone(phone))
        return false;
    // Empty fields are caught before the format checks, so a missing code reports "inputErr" and
    // not "loginMsg4".
    if (password.empty() || code.empty() || nickname.empty()) {
        showFailure("inputErr");
        return false;
    }
    // "12345" fails on its length and "12a456" on its letter.
    if (code.size() != kCodeLength || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        showFailure("loginMsg4");
        return false;
    }
    // Counted in characters because a UTF-8 character can take several bytes: ten Chinese
    // characters are 30 bytes and still pass, an eleventh fails.
    if (engine::StringUtils::getCharacterCountInUTF8String(nickname) > kMaxNicknameCharacters) {
        showFailure("errNickNameL");
        return false;
    }
    return true;
}

// loginWithSavedAccount takes no arguments, so the pair must be in UserData before the call.
void signInAsMember(const std::string& account, const std::string& password)
{
    UserData* user = UserData::getInstance();
    user->setLoginType(0);
    user->setAccount(account);
    user->setPassword(password);
    user->setLoginSid("");
    CHandleMsg::getInstance()->loginWithSavedAccount();
}

// The values go to the request as arguments, so it does not depend on the emptied fields.
void sendRegistration(const std::string& phone, const std::string& password, const std::string& nickname,
                      const std::string& code)
{
    forgetCredentials(false);
    CHandleMsg::getInstance()->requestRegister(phone, password, nickname, code);
}

// Only the sid is emptied here; a stored account and password stay.
void signInAsVisitor()
{
    UserData::getInstance()->setLoginSid("");
    CHandleMsg::getInstance()->fastRegister();
}

void sendSmsCode(const std::string& phone, bool forgetSid)
{
    forgetCredentials(forgetSid);
    UserCenterNet::getInstance()->sendSms(phone);
}

void sendPasswordReset(const std::string& phone, const std::string& code, const std::string& password)
{
    // The pending text is set after the clearing and before the request goes out, so it is in
    // place when the reply comes.
    forgetCredentials(true);
    UserData::getInstance()->setPendingText(phone);
    UserCenterNet::getInstance()->modifyPasswordByMobile(phone, code, password);
}

}  // namespace SignInChecks
