#pragma once

#include "Classes/UIModule/ChartWindow/LayoutTemplatePanel.h"

// The popup that lists the user's layout templates: clicking a row applies
// that template to the bound chart pane (its period too while the box is
// ticked) and hides; each row removes its template; the bottom button clears
// them all. At most one exists. Main thread only.
class SelectLayoutInfoPanel : public LayoutTemplatePanel {
public:
    enum { kApplyPeriodBox = 3, kApplyPeriodCaption = 4 };

    // At the size (interface scale applied), the list filled; autoreleased,
    // null when it cannot be made.
    static SelectLayoutInfoPanel* create(const engine::Color3B& colour, const engine::Size& size);
    static bool isOpen() { return s_instance != nullptr; }
    static SelectLayoutInfoPanel* getInstance() { return s_instance; }

    // 1 hides, 2 clears every template and hides, 3 flips the period box.
    void onButton(PanelButton* sender) override;
    bool getApplyPeriod() const { return m_applyPeriod; }
    void setApplyPeriod(bool apply);
    PanelButton* getApplyPeriodBox() const { return m_box; }

    // The list takes input (the box follows the popup's showing).
    void showPanel() override;
    void applySkin() override;

protected:
    SelectLayoutInfoPanel();
    ~SelectLayoutInfoPanel() override;
    bool init(const engine::Color3B& colour, const engine::Size& size);
    void onRowClicked(ScrollViewItem* row) override;

private:
    static SelectLayoutInfoPanel* s_instance;

    bool m_applyPeriod = false;
    PanelButton* m_box = nullptr;
};
