#pragma once

class ChartWindow;

// A chart window kept by a popup while it is shown: a counted reference, so a
// window closed meanwhile is never reached through a stale pointer. Given up
// when reset to another (or null) and when the holder goes.
class HeldChartWindow {
public:
    HeldChartWindow() = default;
    ~HeldChartWindow() { reset(nullptr); }
    HeldChartWindow(const HeldChartWindow&) = delete;
    HeldChartWindow& operator=(const HeldChartWindow&) = delete;

    void reset(ChartWindow* window);
    ChartWindow* get() const { return m_window; }

private:
    ChartWindow* m_window = nullptr;
};
