#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Label;
}
class CCCursorTextField;
class IconTitleInput;

// The base of the sign-in layer's account pages (log-in, registration,
// password reset): the page's input rows in order, Tab moving the caret to
// the next row (from the last back to the first), Enter handed to the page,
// all rows switched on while the page shows and off while it is hidden, and
// the get-code button with the 60-second SMS-code countdown. The countdown
// is one process-wide counter that every page shares: a page shown while it
// runs takes it over where it is. Pages keep the colours and layout they
// were built with. Main thread only.
class LoginPanelBase : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr int kCountdownStart = 60;
    static constexpr float kRowMaxLength = 22;
    static constexpr float kRowMargin = 42;
    static constexpr float kRowHeight = 50;
    static constexpr int kCodeButtonZOrder = 30;

    // Tab in a row: editing moves to the next row.
    virtual void focusNextInput(CCCursorTextField* field);
    // Enter in a row: with a field, a press of the page's main button
    // (tag 1), with the same checks as a click.
    virtual void onEnterKey(CCCursorTextField* field);
    // A press of one of the page's buttons; nothing here.
    virtual void onButton(PanelButton* sender);
    // IconTitleInput::setEnabled on every row, in order, and the main
    // button's events.
    virtual void setInputsEnabled(bool enabled);
    // Every row emptied, its editing ended.
    virtual void resetInputs();
    // The get-code button's click: with a valid phone the code is asked for
    // and the countdown starts; nothing while the loading overlay shows.
    virtual void onGetSmsCode(PanelButton* sender);

    // The popup's showing, the rows on, and a running countdown carried on
    // here when the page has a get-code button.
    void showPanel() override;
    // The popup's hiding, the rows off.
    void hidePanel() override;
    void applySkin() override {}
    void onWindowResized(float, float) override {}

    // true: a countdown at 60 (or where it runs) ticking on this page each
    // second; false: idle, the button usable again with its plain caption.
    void startCountdown(bool start);
    void onCountdownTick(float elapsed);

    const std::vector<IconTitleInput*>& getInputs() const { return m_inputs; }
    PanelButton* getCodeButton() const { return m_codeButton; }
    engine::Label* getCodeLabel() const { return m_codeLabel; }
    static int getSmsCountdownSeconds() { return s_smsCountdownSeconds; }
    static bool isSmsCountdownRunning() { return s_smsCountdownRunning; }

protected:
    LoginPanelBase() = default;

    // The sign-in pages' framed page: no mask, not auto-closing, the show
    // type given.
    bool initPage(const engine::Color3B& colour, const engine::Size& size, int showType);
    // A row of (page width - 42) x 50, at most 22 characters of the kind,
    // centred at x = width / 2 and the y; Tab and Enter bound, its field
    // named by its index; added to the parent (the page when null). Null
    // when it cannot be made.
    IconTitleInput* addInputRow(const std::string& titleKey, const std::string& placeholderKey, int inputKind,
                                const std::string& iconFrame, float y, engine::Node* parent = nullptr);
    // A password row: "*" for each character and the eye toggle.
    IconTitleInput* addPasswordRow(const std::string& titleKey, const std::string& placeholderKey, float y);
    // The get-code button in the row at the position; the phone is the
    // field's text.
    PanelButton* addSmsCodeButton(CCCursorTextField* phoneField, const engine::Vec2& position, engine::Node* row);
    // Where the get-code button sits in a code row: 60 from its right end,
    // 25 up.
    static engine::Vec2 codeButtonPlace(const engine::Node* row);
    // The page's main button (tag 1): (width - 40) x 40 in skin colour 4 at
    // the height, its caption the key in white; clicks reach onButton.
    PanelButton* addMainButton(const std::string& captionKey, float y);
    // The text of the row at the index; empty for none.
    std::string rowText(size_t index) const;

private:
    // "GetVerification" followed by the seconds in parentheses.
    void showCountdownCaption();

    static int s_smsCountdownSeconds;
    static bool s_smsCountdownRunning;

    std::vector<IconTitleInput*> m_inputs;
    engine::Label* m_codeLabel = nullptr;
    PanelButton* m_codeButton = nullptr;
    CCCursorTextField* m_phoneField = nullptr;
};
