#pragma once

#include "Classes/UIModule/Login/LoginPanelBase.h"

// The registration page of the tabbed sign-in panel: mobile number,
// password, nickname and SMS code (with the get-code button in its row) and
// the "registered" button; Enter in any row presses it. The sign-in
// controller checks the rows and sends the registration. Main thread only.
class LoginShowRegister : public LoginPanelBase {
public:
    static constexpr float kWidth = 520;
    static constexpr float kHeight = 540;

    // Autoreleased; null when it cannot be made.
    static LoginShowRegister* create(const engine::Color3B& colour, const engine::Size& size);

    // Tag 1 registers: phone, password, nickname, code.
    void onButton(PanelButton* sender) override;

protected:
    LoginShowRegister() = default;

    using LoginPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
};
