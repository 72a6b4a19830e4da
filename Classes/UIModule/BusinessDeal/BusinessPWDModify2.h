#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

class PanelButton;

// The second step of a new trading password: the new password twice, each
// masked with an eye button that shows it; equal entries go to the bank
// (4034), and once it has set them ("onBusinessPwdModify1") the popup says
// so and closes. Opened by the first step; one exists at a time and it goes
// in the next frame however it is hidden. The password never reaches a log
// line. Main thread only.
class BusinessPWDModify2 : public BusinessPanelBase {
public:
    static constexpr int kSubmitTag = 1;
    static constexpr int kCloseTag = 99;
    // Both entries take as many characters.
    static constexpr int kPasswordLength = 22;

    // Opens the popup centred on the popup layer unless one exists.
    static void showOnce();
    // Autoreleased; null when it cannot be made.
    static BusinessPWDModify2* create();
    // The popup that exists, or null.
    static BusinessPWDModify2* getInstance() { return s_instance; }

    // 1 submits, 99 closes; other tags nothing.
    virtual void onButton(PanelButton* button);
    virtual engine::Size getPanelSize() const;
    // Hidden by any road, the popup goes in the next frame.
    void hidePanel() override;

protected:
    BusinessPWDModify2() = default;
    ~BusinessPWDModify2() override;

    bool init() override;

private:
    static BusinessPWDModify2* s_instance;

    bool addPasswordRow(const char* titleKey, float y);
    void onPwdReset();

    bool m_removing = false;
    engine::EventListenerCustom* m_resetListener = nullptr;
};
