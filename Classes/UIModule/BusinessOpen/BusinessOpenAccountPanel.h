#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include <cstdint>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine
class PanelButton;
class RoundedButton;

// The large host of the account-opening forms, right under the top bar: the
// first-class form, or the second-class form with the forms that the bank's
// replies add on top of it (the text-message check, then the first-class
// form that binds the new electronic account). While it exists the bank
// manager's opening flag stays raised, so the trading area does not offer the
// entry card over it. One exists at a time; it goes in the next frame however
// it is hidden, and the bank's sign-out hides it. Main thread only.
class BusinessOpenAccountPanel : public BusinessPanelBase, public BusinessEventControl {
public:
    enum Tag { kReselectTag = 3, kCloseTag = 4 };

    // Does nothing while a host exists.
    static void openPanel(uint8_t firstClass);
    static BusinessOpenAccountPanel* getInstance() { return s_instance; }

    void hide() override;
    void onButton(PanelButton* button);
    void onBusinessLogout(engine::EventCustom* event) override;
    void applySkin() override;
    void onWindowResized(float width, float height) override;
    void addEventListeners() override;
    void removeEventListeners() override;

    bool isFirstClass() const { return m_firstClass != 0; }
    RoundedButton* getReselectButton() const { return m_reselect; }

protected:
    BusinessOpenAccountPanel() = default;
    ~BusinessOpenAccountPanel() override;

    using BusinessPanelBase::initPanel;
    bool initPanel(uint8_t firstClass);

private:
    static BusinessOpenAccountPanel* s_instance;

    // The host's size in the window: 60 narrower, 115 lower, whole points.
    static engine::Size hostSize();
    // Adds the form over the whole host and shows it.
    void addForm(BusinessPanelBase* form);
    void onVerified(engine::EventCustom* event);

    uint8_t m_firstClass = 1;
    RoundedButton* m_reselect = nullptr;
    std::vector<engine::EventListenerCustom*> m_listeners;
    bool m_removing = false;
};
