#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}  // namespace engine
class CCCursorTextField;

// The popup that asks for one line of text (the name of a favourites group
// or of a layout template): a title, the field with a counter of typed and
// allowed characters ("5/20"), OK and Cancel. It edits from the start; OK or
// Cancel hides it and it removes itself from its parent a moment later.
// Main thread only.
class InputPanel : public PopuPanelBase {
public:
    using ConfirmCallback = std::function<void(InputPanel* panel)>;

    static constexpr int kOkTag = 1;
    static constexpr int kCancelTag = 2;

    // Autoreleased; null when it cannot be made.
    static InputPanel* create(const engine::Size& size, const std::string& titleKey, int maxLength,
                              const ConfirmCallback& confirm);

    virtual bool initInput(const engine::Size& size, const std::string& titleKey, int maxLength,
                           const ConfirmCallback& confirm);
    // A text the owner keeps with the panel.
    virtual std::string getUserText() const { return m_userText; }
    virtual void setUserText(const std::string& text) { m_userText = text; }

    // The typed text.
    std::string getText() const;
    // Ends editing, hides, and leaves the parent 0.01 s later.
    void hidePanel() override;

    CCCursorTextField* getTextField() const { return m_textField; }
    engine::Label* getCounter() const { return m_counter; }

    // Runs on OK with the typed text before the confirm callback; a refusal
    // keeps the popup open for another try. None: every text is taken.
    std::function<bool(const std::string& text)> checkCallback;

protected:
    InputPanel() = default;
    // The check and confirm callbacks go with the opener.
    void onOpenerGone(bool insideOpener) override;

private:
    void updateCounter();
    void onButton(PanelButton* sender);

    std::string m_userText;
    ConfirmCallback m_confirm;
    CCCursorTextField* m_textField = nullptr;
    engine::Label* m_counter = nullptr;
    int m_maxLength = 0;
};
