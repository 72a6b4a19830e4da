#pragma once

#include <cstdint>

// What the chart-capture tool asks of a pane's K-line view beyond its bars.
// A K-line view that implements it takes part in the capture; the capture
// runs without these looks on a view that does not.
class KLineCaptureView {
public:
    virtual ~KLineCaptureView() = default;
    // The indicators and drawings off the chart for the capture.
    virtual void clearForCapture() = 0;
    virtual void setHorizontalScale(float scale) = 0;
    // The view's own buttons hidden.
    virtual void hideViewButtons() = 0;
    // The bar of the time selected and its marker over it (actions stopped,
    // opacity 200, at the bar's x less half the marker's width, 80 points
    // up).
    virtual void markBar(uint32_t time) = 0;
};
