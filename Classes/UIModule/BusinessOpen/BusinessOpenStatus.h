#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

namespace engine {
class EventListenerCustom;

} // namespace engine
class LangLabelTTF;
class PanelButton;

// The status of the account-opening application and the client code. It
// asks the bank for the status (4038) when it shows and every hour while it
// stays; the action copies the client code and, while the bank account is
// not signed in, offers the bank sign-in. While it exists the bank manager's
// opening flag stays raised. One exists at a time; it goes in the next frame
// however it is hidden, and the bank's sign-out hides it. Main thread only.
class BusinessOpenStatus : public BusinessPanelBase, public BusinessEventControl {
public:
    enum Tag { kActionTag = 1, kCloseTag = 2 };
    static constexpr float kRequestSeconds = 3600;

    static void openPanel();
    static BusinessOpenStatus* getInstance() { return s_instance; }

    void show() override;
    void hide() override;
    void onButton(PanelButton* button);
    void onBusinessLogout(engine::EventCustom* event) override;
    // The labels from the bank manager's open status and client id.
    void updateStatus();
    void requestStatus();
    // The client code on the clipboard, the popup hidden, the bank sign-in
    // offered while not signed in.
    void onAction();

    LangLabelTTF* getStatusValue() const { return m_statusValue; }
    LangLabelTTF* getCodeValue() const { return m_codeValue; }

protected:
    template <class Popup>
    friend void openSinglePopup(Popup*& instance);

    BusinessOpenStatus() = default;
    ~BusinessOpenStatus() override;

    bool init() override;

private:
    static BusinessOpenStatus* s_instance;

    LangLabelTTF* addRow(const char* key, float y);
    void onHourlyRequest(float elapsed);

    LangLabelTTF* m_statusValue = nullptr;
    LangLabelTTF* m_codeValue = nullptr;
    engine::EventListenerCustom* m_statusListener = nullptr;
    bool m_removing = false;
};
