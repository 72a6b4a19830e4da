#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

// The first step of a new trading password: the user proves who they are
// with the identity document's number and a code that the bank sends by
// text message to the bound phone (4035, the login popup's 60-second
// countdown on the button), then submits both (4036). Once the bank accepts
// the code ("onBusinessPwdModify0") it closes and the second step
// (BusinessPWDModify2) opens. Opened from the bank login popup; one exists
// at a time and it goes in the next frame however it is hidden. The
// document number and the code never reach a log line. Main thread only.
class BusinessPWDModify : public BusinessLogin2 {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kCodeRowLength = 6;
    static constexpr int kDocumentRowLength = 22;

    // Opens the popup centred on the popup layer unless one exists.
    static void showOnce();
    // Autoreleased; null when it cannot be made.
    static BusinessPWDModify* create();
    // The popup that exists, or null.
    static BusinessPWDModify* getInstance() { return s_instance; }

    // 1 closes, 2 asks for the code, 4 submits; other tags nothing.
    void onButton(PanelButton* button) override;
    // The rows follow the popup; the phone row stays read-only.
    void setInputsEnabled(bool enabled) override;
    // A sign-in elsewhere leaves this popup open.
    void onBusinessLoginSuccess() override {}
    virtual engine::Size getPanelSize() const;

protected:
    BusinessPWDModify() = default;
    ~BusinessPWDModify() override;

    bool init(const engine::Color3B& colour, const engine::Size& size) override;

private:
    static BusinessPWDModify* s_instance;

    bool addRows();
    bool addCodeButton();
    void onPwdVerified();

    engine::EventListenerCustom* m_verifiedListener = nullptr;
};
