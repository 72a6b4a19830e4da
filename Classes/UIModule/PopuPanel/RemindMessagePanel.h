#pragma once

#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "engine/core/Color3B.h"

#include <optional>

namespace engine {
class Label;
} // namespace engine

// A tip: a title of a language key over a message (a language key or a plain
// text), an amber mark at the left and a close button at the right.
class RemindMessagePanel : public RemindPanel {
public:
    // Autoreleased; null when it cannot be made.
    static RemindMessagePanel* create(const std::string& text, bool isKey, const std::string& titleKey);

    // 300 points of the interface scale wide; the message wrapped to 220,
    // the panel as high as it and 34 more.
    virtual bool initMessage(const std::string& text, bool isKey, const std::string& titleKey);

    engine::Label* getTitle() const { return m_title; }
    engine::Label* getBody() const { return m_body; }
    PanelButton* getCloseButton() const { return m_closeButton; }
    // The message in a colour of its own instead of the skin's, through
    // skin changes too.
    void setBodyColor(const engine::Color3B& colour);
    // Panel skin colour 17, frame 7 at opacity 100, title 5, message 10
    // (unless it has its own), close button 12.
    void applySkin() override;

protected:
    RemindMessagePanel() = default;

private:
    engine::Label* m_title = nullptr;
    engine::Label* m_body = nullptr;
    PanelButton* m_closeButton = nullptr;
    std::optional<engine::Color3B> m_bodyColour;
};
