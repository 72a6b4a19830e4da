#pragma once

#include "Classes/UIModule/ChartWindow/LayoutTemplatePanel.h"
#include "Classes/UIModule/ChartWindow/SingleInstance.h"

// The popup that lists the user's layout templates: clicking a row applies
// that template to the bound chart pane (its period too while the box is
// ticked) and hides; each row removes its template; the bottom button clears
// them all. At most one exists. Main thread only.
class SelectLayoutInfoPanel : public LayoutTemplatePanel, public SingleInstance<SelectLayoutInfoPanel> {
public:
    enum { kApplyPeriodBox = 3, kApplyPeriodCaption = 4 };

    // At the size (interface scale applied), the list filled; autoreleased,
    // null when it cannot be made.
    static SelectLayoutInfoPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // 1 hides, 2 clears every template and hides, 3 flips the period box.
    void onButton(PanelButton* sender) override;
    bool getApplyPeriod() const;
    void setApplyPeriod(bool apply);
    PanelButton* getApplyPeriodBox() const { return m_box; }

    // The list takes input (the box follows the popup's showing).
    void showPanel() override;
    void applySkin() override;

protected:
    SelectLayoutInfoPanel() = default;
    using LayoutTemplatePanel::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);
    void onRowClicked(ScrollViewItem* row) override;

private:
    PanelButton* m_box = nullptr;
};
