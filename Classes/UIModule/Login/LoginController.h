#pragma once

#include <string>

namespace engine {
class Node;
}
class MessagePanel;

// The one place where the account pages of the sign-in layer check what the
// user typed and start a sign-in request. Each request runs a fixed chain of
// checks that stops at the first failure, shown as a white toast of a
// language key for 3.5 seconds; when every check passes the credentials go
// into UserData (in memory), the request goes out and the loading overlay
// shows for at most 5 seconds. It never waits for a reply: the client that
// sent the request shows the outcome and posts the events the pages listen
// to. It also remembers the account and password that the log-in page shows
// (in memory only, never logged) and runs the visitor confirmation dialog.
// One per process, made on first use. Main thread only.
class LoginController {
public:
    static constexpr float kLoadingSeconds = 5;
    static constexpr int kVisitorDialogZOrder = 9999;
    static constexpr size_t kMinPasswordBytes = 6;
    static constexpr size_t kMaxPasswordBytes = 32;

    static LoginController* getInstance();

    virtual std::string getAccount() const { return m_account; }
    virtual void setAccount(const std::string& account) { m_account = account; }
    virtual std::string getPassword() const { return m_password; }
    virtual void setPassword(const std::string& password) { m_password = password; }

    // The stored member pair becomes the remembered one; the recent
    // accounts are read again.
    void loadSavedAccount();
    // No account in UserData and no stored pair; then loadSavedAccount.
    void forgetSavedAccount();
    // True when the code was asked for: only then does a get-code button
    // start its countdown.
    bool requestSmsCode(const std::string& phone);
    // The pair becomes the remembered one once it passes the checks.
    void login(const std::string& account, const std::string& password);
    // The phone is kept as UserData's pending text: a successful reset
    // drops its recent entry with the stale password.
    void resetPasswordBySms(const std::string& phone, const std::string& password, const std::string& confirmation,
                            const std::string& code);
    void registerAccount(const std::string& phone, const std::string& password, const std::string& nickname,
                         const std::string& code);

    // The steps that every sign-in page shares, each with the loading
    // overlay for at most the seconds once the request went out. A member's
    // sign-in and a registration run their checks first and send nothing,
    // the failure shown, when one fails (the sign-in then answers false).
    static bool signInAsMember(const std::string& account, const std::string& password, float loadingSeconds);
    static void sendRegistration(const std::string& phone, const std::string& password, const std::string& nickname,
                                 const std::string& code, float loadingSeconds);
    // A reset whose checks the page ran.
    static void sendPasswordReset(const std::string& phone, const std::string& password, const std::string& code,
                                  float loadingSeconds);
    // The login type becomes visitor at once (and stays so whatever the
    // answer); the dialog "touristsMessage" opens in the owner, centred in
    // the window. "yesTrade" signs in as a visitor.
    void askVisitorSignIn(engine::Node* owner);
    void onVisitorConfirm(MessagePanel* dialog, int tag);
    // The loading overlay for at most the seconds.
    static void showLoading(float seconds = kLoadingSeconds);

    // Whether the loading overlay shows: the sign-in pages ignore their
    // buttons and keys meanwhile.
    static bool isLoading();
    // The start of every press of the sign-in pages: false (ignored) for no
    // sender or while the loading overlay shows; otherwise the hover sound
    // plays.
    static bool acceptPress(const void* sender);

private:
    LoginController() = default;
    virtual ~LoginController() = default;

    std::string m_account;
    std::string m_password;
};
