#pragma once

#include "Classes/WorldNeighbours.h"

#include <functional>
#include <memory>
#include <vector>

class ChartWindow;
class ChartWindowManager;
class WorldScene;
struct LayoutCell;

// The chart layouts of the main scene: the cells of the current layout over
// the chart area, the panes of the chart-window manager bound to them, the
// pane brought into view, the full-screen pane, the panes in the order of
// their tabs, and the panes and layout restored from the settings. The
// scene keeps the layout id, its flags and the cells. Main thread only.
class ChartLayoutBinder : public ChartLayouts {
public:
    static constexpr float kGap = 3;
    static constexpr float kLayoutSeconds = 0.15f;
    // The busy flag outlasts the move by this much.
    static constexpr float kBusyMargin = 0.1f;
    static constexpr float kFullScreenSeconds = 0.15f;
    static constexpr float kFullScreenSwitchSeconds = 0.2f;
    static constexpr int kSwitchingZOrder = 10;
    static constexpr int kLeavingZOrder = 5;

    static ChartLayoutBinder* getInstance();
    // Registers with the main scene.
    static void install();

    void setLayout(int id, bool createWindows) override;
    void layoutChartWindows(bool rebuild, float busyDelay, bool save) override;
    bool showChartWindow(ChartPane* pane, bool placeIfHidden) override;
    void setFullScreenWindow(ChartPane* pane) override;
    void reorderChartWindows(const std::vector<StockButton*>& tabs, ChartPane* current) override;
    void restoreLayout() override;
    void layoutFullScreenWindow(float width, float height, float top) override;
    void fitFullScreenWindow(float seconds) override;
    bool hasShownWindows() const override;

    // The saved panes back into the manager; the saved layout id (0 when
    // it is not one).
    int restoreSavedWindows();
    // Null past the last cell or without the scene.
    LayoutCell* getCell(size_t index) const;

private:
    ChartLayoutBinder();
    ~ChartLayoutBinder() override;

    WorldScene* scene() const;
    void bind(ChartWindow* pane, LayoutCell* cell, bool animated);
    // Hidden, out of the layout, without a cell.
    void unbind(ChartWindow* pane);
    void showSelected(ChartWindow* pane, bool placeIfHidden);
    ChartWindow* placeHidden(ChartWindow* pane, std::vector<std::unique_ptr<LayoutCell>>& cells);
    void runAfter(float seconds, const std::function<void()>& call);
    // The busy flag clears the margin after the delay.
    void clearBusyAfter(float busyDelay);

    ChartWindowManager* m_manager;
};
