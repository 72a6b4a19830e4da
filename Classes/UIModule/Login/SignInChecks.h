#pragma once

#include <string>

// The checks and requests that both sign-in screens share (the tabbed
// layer's controller and the full-window view): each check shows the white
// 3.5-second toast of its first failure and answers false; a request puts
// what it needs into UserData (in memory only) and sends. Nothing here is
// logged. Main thread only.
namespace SignInChecks {

constexpr float kToastSeconds = 3.5f;
constexpr size_t kCodeLength = 6;
constexpr unsigned kMaxNicknameCharacters = 10;

// The white toast of the language key.
void showFailure(const std::string& key);
// "phoneError" unless the text is a mainland mobile number.
bool passesPhone(const std::string& phone);
// "phoneError", then "passwordNilErr" for an empty password.
bool passesLogin(const std::string& account, const std::string& password);
// "phoneError"; "inputErr" for an empty password, code or nickname;
// "loginMsg4" unless the code is 6 digits; "errNickNameL" for a nickname of
// more than 10 characters (not bytes).
bool passesRegistration(const std::string& phone, const std::string& password, const std::string& nickname,
                        const std::string& code);

// A member's sign-in with the pair: login type 0, no QR session.
void signInAsMember(const std::string& account, const std::string& password);
// The registration, without an account or password in UserData meanwhile.
void sendRegistration(const std::string& phone, const std::string& password, const std::string& nickname,
                      const std::string& code);
// The stored visitor account, or a new one.
void signInAsVisitor();
// Asks for a code by text message; no account or password in UserData
// meanwhile, and with forgetSid no QR session either.
void sendSmsCode(const std::string& phone, bool forgetSid);
// The reset by code, with no credentials or QR session in UserData
// meanwhile; the phone stays as the pending text that the reply reads.
void sendPasswordReset(const std::string& phone, const std::string& code, const std::string& password);

}  // namespace SignInChecks
