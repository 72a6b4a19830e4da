#pragma once

#include "Classes/UIModule/Login/LoginPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

// The password-reset page, shown in the sign-in layer in place of the
// tabbed panel: the title "forget" with a close button, two lines of
// explanation, then mobile number, SMS code (with the get-code button),
// new password and its confirmation, and the "submit" button; Enter in any
// row presses it. Closing it, or a successful reset ("onModifySuccess":
// the stored pair is forgotten), brings back a fresh tabbed panel. Main
// thread only.
class LoginShowModify : public LoginPanelBase {
public:
    static constexpr float kWidth = 520;
    static constexpr float kHeight = 510;
    static constexpr int kCloseTag = 2;

    // Autoreleased; null when it cannot be made.
    static LoginShowModify* create(const engine::Color3B& colour, const engine::Size& size);

    // Tag 1 resets (phone, new password, confirmation, code); tag 2 closes
    // the page and opens the tabbed panel.
    void onButton(PanelButton* sender) override;
    // The base's hiding, then out of its parent in the next frame.
    void hidePanel() override;

protected:
    LoginShowModify() = default;

    using LoginPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    void onModifySuccess();
    // Hidden, and the tabbed panel back.
    void backToTabs();

    SignInListeners m_listeners;
    bool m_removing = false;
};
