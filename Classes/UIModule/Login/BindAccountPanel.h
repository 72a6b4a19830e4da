#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <string>
#include <vector>

namespace engine {
class Label;
}
class CCCursorTextField;
class LangLabelTTF;
class PanelButton;

// The phone-binding popup: phone number, password, the code sent by text
// message (with its 60-second button) and a nick name. Bind sends the
// binding request under a 5-second loading overlay; the gateway's answer
// comes back through the main scene: a refusal gives the controls back, a
// success stores the bound pair (sealed, as every stored account), closes
// both gateways and signs in again with it. An answer that comes after the
// popup closed is applied the same way, with the pair of the request, or
// not at all. Each opening makes a new popup, which leaves its parent in the
// next frame after hiding. Main thread only.
class BindAccountPanel : public PopuPanelBase, public BindAccountPopup {
public:
    static constexpr int kBindTag = 1;
    static constexpr int kCodeTag = 2;
    static constexpr int kPhoneField = 101;
    static constexpr int kPasswordField = 102;
    static constexpr int kCodeField = 103;
    static constexpr int kNickField = 104;
    static constexpr int kCountdownSeconds = 60;
    static constexpr float kWaitingSeconds = 5;
    static constexpr float kTipSeconds = 5;
    static constexpr int kMaxNickCharacters = 10;

    // Autoreleased; null when it cannot be made.
    static BindAccountPanel* create(const engine::Color3B& colour, const engine::Size& size);
    static bool exists() { return s_exists; }
    // The main scene's maker.
    static void install();

    void showPanel() override;
    void hidePanel() override;
    void menuCallback(PanelButton* button);
    void enableControls()
    {
        forgetPending();
        setControlsEnabled(true);
    }
    void BindSuccess();
    // The gateway's answer with no popup open (bound: accepted).
    static void answerAfterClose(bool bound);

    PopuPanelBase* getPanel() override { return this; }
    void refresh() override { enableControls(); }
    void bindSuccess() override { BindSuccess(); }

    CCCursorTextField* getField(int tag) const;
    PanelButton* getBindButton() const { return m_bind; }
    PanelButton* getCodeButton() const { return m_codeButton; }
    std::string getCodeCaption() const;
    int getCountdown() const { return m_countdown; }

protected:
    BindAccountPanel();
    ~BindAccountPanel() override;
    bool initPopup(const engine::Color3B& colour, const engine::Size& size);

private:
    bool buildForm(const engine::Size& size);
    CCCursorTextField* addField(engine::Node* parent, const std::string& placeholder, int tag, int maxLength,
                                const engine::Vec2& centre, float width);
    PanelButton* addButton(engine::Node* parent, int tag, const engine::Vec2& centre, float width);
    void setCountdown(bool on);
    void onCountdownTick(float elapsed);
    void setControlsEnabled(bool on);
    void clearInputs();
    void onTabKey(CCCursorTextField* field);
    void showWaiting();
    std::string fieldText(int tag) const;
    static void showTip(const char* key);
    // Stores the bound pair in place of the visitor's and signs in with it.
    static void applyBinding(const std::string& phone, const std::string& password);
    static void forgetPending();

    static bool s_exists;
    // The pair of the binding request under way.
    static bool s_pending;
    static std::string s_pendingPhone;
    static std::string s_pendingPassword;

    std::vector<CCCursorTextField*> m_fields;
    PanelButton* m_bind = nullptr;
    PanelButton* m_codeButton = nullptr;
    engine::Label* m_codeCaption = nullptr;
    LangLabelTTF* m_codeText = nullptr;
    int m_countdown = kCountdownSeconds;
    std::string m_phone;
    std::string m_password;
    bool m_shown = false;
    bool m_removing = false;
};
