#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include <cstdint>
#include <functional>

class LangLabelButton;
class LangLabelTTF;
class PanelButton;

// The popup in which the user signs in to the bank trading account. Built
// in one of two forms by the bank account's needs-binding flag: the login
// form (transaction code and trading password, a "forget" link to the
// password change) or the binding form of an account not yet bound to this
// client (transaction code, identity document number, a verification code
// that the bank sends by text message, and a new trading password). A
// button opens the QR-code sign-in (BusinessQR). One exists at a time; hiding it
// removes it in the next frame. The password, the code and the document
// number never reach a log line. Main thread only.
class BusinessLogin2 : public BusinessPanelBase, public BusinessEventControl {
public:
    static constexpr int kSmsTag = 2;
    static constexpr int kQrTag = 3;
    static constexpr int kSubmitTag = 4;
    static constexpr int kCloseTag = 5;
    static constexpr int kSmsCaptionTag = 111;
    // Seconds before the text message can be asked again.
    static constexpr int kCountdownStart = 60;

    // Opens the popup centred on the popup layer unless one exists (or the
    // layer does not).
    static void openPanel();
    // Hides the popup that exists, if any.
    static void closePanel();
    // Makes the popup, adds it to the popup layer and shows it centred; the
    // callback runs once the account has signed in. Null when one exists or
    // it cannot be shown.
    static BusinessLogin2* showWithCallback(const std::function<void()>& afterSignIn);
    // Autoreleased; null when it cannot be made.
    static BusinessLogin2* create(const engine::Color3B& colour, const engine::Size& size);
    // The popup that exists, or null.
    static BusinessLogin2* getInstance() { return s_instance; }

    // 2 asks for the text message, 3 the QR-code sign-in, 4 signs in or
    // binds, 5 closes; other tags nothing.
    virtual void onButton(PanelButton* button);
    // The SMS button's caption and frame in the normal or disabled colour.
    virtual void setSmsButtonState(bool enabled);
    // The password change (BusinessPWDModify).
    virtual void onForget(engine::Ref* sender);

    // Hidden by any road (close button, Esc, a press outside, a sign-in),
    // the popup goes in the next frame.
    void hidePanel() override;
    void applySkin() override;
    void onBusinessLoginSuccess() override;

    bool isBindingForm() const { return m_binding; }
    PanelButton* getSmsButton() const { return m_smsButton; }
    PanelButton* getSubmitButton() const { return m_submitButton; }
    int getCountdown() const { return m_countdown; }

protected:
    BusinessLogin2();
    ~BusinessLogin2() override;

    using BusinessPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

    // The text-message button waits: off, in the waiting look, counting down
    // once a second from 59 to 0; the tick after 0 makes it ready again.
    void startCountdown();
    void onSmsCountdown(float elapsed);

    PanelButton* m_smsButton = nullptr;
    LangLabelTTF* m_smsCaption = nullptr;
    int m_countdown = kCountdownStart;

private:
    static BusinessLogin2* s_instance;

    // A row at the height (design units, before the form's offset).
    bool addRow(const char* icon, const char* titleKey, const char* placeholderKey, float y, bool masked);
    bool addSmsButton(float y);
    bool addSubmitButton();
    std::string rowText(size_t index) const;
    void askForSmsCode();
    void openQrSignIn();
    void submit();

    bool m_binding = false;
    bool m_removing = false;
    float m_rowOffset = 0;
    PanelButton* m_submitButton = nullptr;
    LangLabelButton* m_forgetLink = nullptr;
    // The identity document's type; this popup offers no other than 0.
    uint8_t m_documentType = 0;
    std::function<void()> m_afterSignIn;
};
