#pragma once

#include "Classes/UIModule/CalendarPage/AreaSelectPanel.h"

class CalendarView;
class PanelButton;

// The calendar page's filter popup: the area filter with an OK button that
// closes it and a reset button back to all states and all areas. Closing
// stores the filter and tells the page, which drops the popup. Main thread
// only.
class CalendarAreaSelPanel : public AreaSelectPanel {
public:
    static constexpr int kOkTag = 1;
    static constexpr int kResetTag = 2;

    // Autoreleased; initWithSize and buildContent make it.
    static CalendarAreaSelPanel* create();

    bool initWithSize(const engine::Color3B& colour, const engine::Size& size) override;
    // Closing goes through hidePanel only.
    void close() override {}
    void setOwner(engine::Node* owner) override;
    // The popup stays open after a press.
    void finish() override {}
    void hidePanel() override;
    void applySkin() override;

    // OK closes; reset chooses all states and all areas.
    virtual void onButton(engine::Node* sender);

    PanelButton* getOkButton() const { return m_okButton; }
    PanelButton* getResetButton() const { return m_resetButton; }

private:
    CalendarAreaSelPanel() = default;

    PanelButton* makeButton(const std::string& key, int tag, const engine::Vec2& anchor, const engine::Vec2& at);

    PanelButton* m_okButton = nullptr;
    PanelButton* m_resetButton = nullptr;
    CalendarView* m_owner = nullptr;
    bool m_closed = false;
};
