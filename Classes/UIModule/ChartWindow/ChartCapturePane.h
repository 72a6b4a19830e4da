#pragma once

#include "Classes/CapturePane.h"

class ChartWindow;

// The chart pane that the capture tool captures: the selected pane of the
// manager, filled into the chart area, showing the symbol, period and bars
// the tool asks for. What only the K-line view's decorations can do goes to
// them. Main thread only.
class ChartCapturePane : public CapturePane {
public:
    explicit ChartCapturePane(ChartWindow* pane) : m_pane(pane) {}

    // The capture tool takes the selected pane through it.
    static void install();

    engine::Node* getNode() override;
    void prepareForCapture() override;
    bool showSymbol(const std::string& code) override;
    void setHorizontalScale(float scale) override;
    void changePeriod(int period) override;
    void requestHistoryFileOfTime(uint32_t time) override;
    bool jumpToTime(uint32_t time, CaptureBar& bar) override;
    void hideViewButtons() override;
    void markBar(uint32_t time) override;

private:
    ChartWindow* m_pane;
};
