#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

// The bar of a chart pane that the capture tool looks at.
struct CaptureBar {
    double open = 0;
    double close = 0;
};

// What the chart-capture tool asks of the chart pane it captures, its K-line
// view and the main scene's chart layouts. The chart panes implement it.
class CapturePane {
public:
    virtual ~CapturePane() = default;
    // The pane's node: the overlay's parent and what is captured.
    virtual engine::Node* getNode() = 0;
    // The pane fills the chart area (unless the scene is in full screen),
    // loses its indicators and drawings, shows its right panel; every pane
    // shows symbol codes.
    virtual void prepareForCapture() = 0;
    // Shows the symbol of the full code; false when the symbol store does not
    // know it.
    virtual bool showSymbol(const std::string& code) = 0;
    // The K-line view's horizontal scale.
    virtual void setHorizontalScale(float scale) = 0;
    // The chart period id.
    virtual void changePeriod(int period) = 0;
    // Asks for the history file of the time.
    virtual void requestHistoryFileOfTime(uint32_t time) = 0;
    // Brings the bar of the time into view; false while the pane has none.
    virtual bool jumpToTime(uint32_t time, CaptureBar& bar) = 0;
    // The K-line view's buttons hidden.
    virtual void hideViewButtons() = 0;
    // The bar of the time selected, its marker over it (opacity 200, 80
    // points up), the cross-hair hidden.
    virtual void markBar(uint32_t time) = 0;
};
