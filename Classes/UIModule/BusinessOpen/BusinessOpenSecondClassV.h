#pragma once

#include "Classes/UIModule/BusinessOpen/BusinessOpenFirstClass.h"

namespace engine {
class EventCustom;
} // namespace engine

// The text-message check of a second-class account: the mobile number the
// bank wrote to, the code (4041) and a resend (4042, 180-second countdown;
// a second resend after an answer sends the user back to the second-class
// form). Verified, it goes and the host adds the bind-mode first-class form.
// Main thread only.
class BusinessOpenSecondClassV : public BusinessOpenFirstClass {
public:
    enum Tag { kResendTag = 1, kSubmitTag = 2, kHideTag = 3 };
    static constexpr int kSmsSeconds = 180;
    static constexpr float kResendLimitSeconds = 6;

    static BusinessOpenSecondClassV* create(const engine::Color3B& colour, const engine::Size& size);

    using BusinessOpenFirstClass::initPanel;
    virtual bool initPanel(const engine::Color3B& colour, const engine::Size& size);
    void show() override;
    // The second-class form goes too.
    void hide() override;
    void onButton(PanelButton* button) override;
    bool buildForm() override;
    void submit() override;
    // Hidden and removed, the second-class form left as it is.
    virtual void close();
    void onVerified(engine::EventCustom* event);

protected:
    BusinessOpenSecondClassV() = default;
    ~BusinessOpenSecondClassV() override;

private:
    engine::EventListenerCustom* m_verifiedListener = nullptr;
};
