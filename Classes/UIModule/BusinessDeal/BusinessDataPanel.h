#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include <cstdint>
#include <string>

class MessagePanel;
class PanelButton;

// Who the signed-in bank customer is: the client number and the identity
// document (its number masked), and the bank log-out after a question. It
// has no close button: Esc, a press outside it or the bank's sign-out close
// it, and it goes in the next frame. At most one exists, and at most one
// log-out question. Main thread only.
class BusinessDataPanel : public PopuPanelBase, public BusinessEventControl {
public:
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 500;
    static constexpr int kZOrder = 9999;
    static constexpr int kExitTag = 0;
    static constexpr int kCancelAnswer = 1;
    static constexpr int kExitAnswer = 2;

    // Opens the panel centred on the popup layer unless one exists.
    static void openPanel();
    static BusinessDataPanel* create();
    // The open panel, or null.
    static BusinessDataPanel* getInstance() { return s_instance; }
    // The client id as 16 digits with leading zeros.
    static std::string clientIdText(int64_t clientId);
    // The first two and last two characters with a "*" for each one
    // between; a number under four characters is masked whole.
    static std::string maskedCardNumber(const std::string& cardNo);

    void hidePanel() override;
    void onBusinessLogout(engine::EventCustom* event) override;

    void onExitButton(PanelButton* sender);
    // The log-out question, unless it is up already.
    void confirmLogout();
    // "exit" (2) signs the bank account out and closes the panel.
    void onLogoutAnswer(MessagePanel* dialog, int tag);

    bool isConfirmOpen() const { return m_confirmOpen; }
    MessagePanel* getConfirmDialog() const { return m_confirmDialog; }

protected:
    BusinessDataPanel() = default;
    ~BusinessDataPanel() override;
    bool init() override;

private:
    bool m_confirmOpen = false;
    MessagePanel* m_confirmDialog = nullptr;
    bool m_removing = false;

    static BusinessDataPanel* s_instance;
};
