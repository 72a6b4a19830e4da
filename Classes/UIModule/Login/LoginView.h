#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class CCCursorTextField;
class DropList;
class LangLabelButton;
class LangLabelTTF;

// The full-window sign-in view: over the cover-scaled background, one of
// three pages in a dark frame at a time, sliding in and out: log-in (account
// with the recent accounts, password, links to the other ways in),
// registration (phone, password, nickname, SMS code) and password reset
// (phone, new password, SMS code). It signs in, registers and asks the
// visitor question through the sign-in controller's steps, but checks its
// reset page itself (no confirmation and no length rule there), and shows
// the loading overlay for at most 8 seconds (5 for a visitor). Its SMS-code countdown
// runs 59 to 0 and frees the get-code button 61 seconds after the press.
// The reset page's new password and submit are usable only once the phone
// row holds 11 characters beginning with 1 and the code row 6. Credentials
// stay in memory and out of the log. One view for the program, made on
// first use and kept; the owner adds it and shows or hides it. Main thread
// only.
class LoginView : public PopuPanelBase, public ReSizeNode {
public:
    enum Page { kLoginPage = 0, kRegisterPage = 1, kResetPage = 2 };
    enum Tag {
        kLoginTag = 1,
        kToRegisterTag = 2,
        kQrTag = 3,
        kToResetTag = 4,
        kVisitorTag = 5,
        kClearTag = 6,
        kRegisterCodeTag = 7,
        kRegisterTag = 8,
        kBackTag = 9,
        kResetCodeTag = 10,
        kResetTag = 11,
        kAccountField = 10001,
        kPasswordField = 10002,
        kRegisterPhoneField = 20001,
        kRegisterPasswordField = 20002,
        kRegisterCodeField = 20003,
        kNicknameField = 20004,
        kResetPhoneField = 30001,
        kResetCodeField = 30002,
        kNewPasswordField = 30003,
    };
    static constexpr int kCountdownStart = 60;
    static constexpr float kLoadingSeconds = 8;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kNextPageDelay = 0.15f;
    static constexpr float kLoginButtonDelay = 1;
    static constexpr int kQrZOrder = 100;
    static constexpr int kFooterZOrder = 40;
    // The window heights (times the scale) at which the footer shows, per
    // page.
    static constexpr float kFooterHeights[3] = {520, 640, 540};

    // What a page's frame looks like in a window of the size (points).
    struct FrameLayout {
        engine::Size frame;
        float rowWidth = 0;
        float logoScale = 0;
        float offset = 0;
    };
    static FrameLayout frameLayout(const engine::Size& base, const engine::Size& window);

    static LoginView* getInstance();
    static bool exists();
    // Releases the view (the program's end and tests).
    static void destroyInstance();

    bool isEnterLoginEnabled() const { return m_enterLoginEnabled; }
    void setEnterLoginEnabled(bool enabled) { m_enterLoginEnabled = enabled; }
    // Every button and link of the three pages, by tag.
    virtual void onButton(engine::Node* sender);
    virtual void setLoginPageEnabled(bool enabled);
    virtual void setRegisterPageEnabled(bool enabled);
    virtual void setResetPageEnabled(bool enabled);
    // The reset page's new password and submit; nothing when unchanged.
    virtual void setResetPasswordRowEnabled(bool enabled);
    virtual void onLoginPageShown();
    virtual void onRegisterPageShown();
    virtual void onResetPageShown();

    // The drop list without (index below 0) or after removing an entry; the
    // fields get the first entry unless the index is -2 or none is left.
    void fillRecentAccounts(int index);
    void onRecentAccountChosen(int index);

    bool init() override;
    // Once: the countdown stopped, the fields empty, the log-in page back
    // from 40 above.
    void showPanel() override;
    // The countdown stopped, the fields empty, every page off, the overlay
    // hidden.
    void hidePanel() override;
    void onWindowResized(float width, float height) override;

    int getCurrentPage() const { return m_currentPage; }
    int getCountdown() const { return m_countdown; }
    bool isShown() const { return m_shown; }
    engine::Node* getFrame(int page) const { return m_pages[page].frame; }
    CCCursorTextField* getField(int tag) const;
    engine::Node* getControl(int tag) const;
    engine::Label* getFooter() const { return m_footer; }
    DropList* getRecentList() const { return m_recentList; }

protected:
    LoginView() = default;
    ~LoginView() override = default;

private:
    struct PageParts {
        engine::Node* frame = nullptr;
        std::vector<CCCursorTextField*> fields;
        std::vector<engine::Node*> rows;
        std::vector<engine::Node*> controls;
        float nextY = 0;
    };

    void buildLoginPage();
    void buildRegisterPage(const engine::Size& frameSize);
    void buildResetPage(const engine::Size& frameSize);
    // The frame with its logo; the first row's height in nextY.
    PageParts& startPage(int page, const engine::Size& base);
    // A row with its field of the placeholder key and tag; a half row for
    // the code fields.
    CCCursorTextField* addRow(int page, const char* placeholderKey, int tag, int maxLength, bool masked,
                              bool halfRow = false);
    engine::Node* addButton(int page, int tag, const char* captionKey, const char* normal, const char* selected,
                            float width, const engine::Vec2& anchor, float x, float y);
    LangLabelButton* addLink(int page, int tag, const char* key, const engine::Vec2& anchor, float x, float y);
    void addFooter();
    void addBackground(const engine::Size& window);

    // Enter and Tab in a field.
    void onEnterKey(CCCursorTextField* field);
    void onTabKey(CCCursorTextField* field);
    void onTextChanged();
    void requestSmsCode(int page);
    void startCountdown();
    void stopCountdown();
    void onCountdownTick(float elapsed);
    void showCountdownCaptions(const std::string& caption);

    // The slides between pages.
    void slideIn(int page);
    void slideOut(int page);
    void goToPage(int page);
    void goBackToLogin();
    void onSlideInEnd(int page);
    void updateFooter();
    void clearAllFields();
    std::string translated(const std::string& key);
    void onLoginButtonReady(float elapsed);

    PageParts m_pages[3];
    std::string m_account;
    std::string m_password;
    int m_currentPage = kLoginPage;
    int m_countdown = kCountdownStart;
    // From the press on: the value stays 60 for the first second.
    bool m_countdownRunning = false;
    bool m_shown = false;
    bool m_loginPageEnabled = false;
    bool m_loginButtonReady = false;
    bool m_resetRowEnabled = true;
    bool m_enterLoginEnabled = true;
    DropList* m_recentList = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Label* m_footer = nullptr;
    LangLabelTTF* m_langLabel = nullptr;
    LangLabelButton* m_quickLink = nullptr;
};
