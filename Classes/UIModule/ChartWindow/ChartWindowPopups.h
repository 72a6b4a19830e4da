#pragma once

#include "Classes/PopupNeighbours.h"

// The chart windows' popups as the popup layer makes them: the chart menu
// and the jump-to-time popup. Registered by the chart-window manager's
// install for the rest of the run.
class ChartWindowPopups : public ChartPopups {
public:
    static void install();

    ChartMenuPopup* createChartMenu(const engine::Size& itemSize) override;
    PopuPanelBase* createJumpToTime() override;
    void openJumpToTime(PopuPanelBase* popup, ChartPane* pane) override;
};
