#pragma once

#include "Classes/UIModule/PopuPanel/RemindPanel.h"

#include <array>
#include <utility>

namespace engine {
class Label;
} // namespace engine

// An order's result: a header with the title and a close button, a mark,
// the message and three rows of a label key and its value.
class RemindTransactionSuccess : public RemindPanel {
public:
    // Three (label key, value) rows.
    using Rows = std::array<std::pair<std::string, std::string>, 3>;

    // Autoreleased; null when it cannot be made.
    static RemindTransactionSuccess* create(const std::string& title, const std::string& message, const Rows& rows);

    // 300 x 150 points of the interface scale.
    virtual bool initResult(const std::string& title, const std::string& message, const Rows& rows);
    virtual bool isFailure() const { return m_failure; }
    virtual void setFailure(bool failure) { m_failure = failure; }

    engine::Label* getTitle() const { return m_title; }
    engine::Label* getMessage() const { return m_message; }
    PanelButton* getCloseButton() const { return m_closeButton; }
    // Panel, frame and header skin colour 17, title 2, message and rows 5,
    // close button 5.
    void applySkin() override;

protected:
    RemindTransactionSuccess() = default;

    // The panel, its frame, the header, the title (a language label when
    // the table has the text, else the text as it is) and the close button.
    bool initHeader(const std::string& title);
    // The mark of the frame name centred at (150, y).
    bool addMark(const std::string& frameName, float y);
    // The message at the font size, its top centred at (150, y).
    bool addMessage(const std::string& message, float fontSize, float y);
    // Header, frame and panel in skin colour 17; the title, the message
    // and the close button in the colours given.
    void colourParts(const engine::Color3B& title, const engine::Color3B& message, const engine::Color3B& close);

private:
    engine::Sprite* m_header = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_message = nullptr;
    PanelButton* m_closeButton = nullptr;
    std::vector<engine::Label*> m_rowLabels;
    bool m_failure = false;
};
