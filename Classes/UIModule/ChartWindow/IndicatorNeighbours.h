#pragma once

class ChartWindow;

// What an indicator pane asks of its chart window's indicator list beyond
// what it offers now. The part that builds it registers itself here
// (IndicatorNeighbours::setServices); until then a pane's close button does
// nothing and a border drag keeps the stored height ratios.
class IndicatorViewServices {
public:
    virtual ~IndicatorViewServices() = default;
    // Takes the indicator at the index out of the window after a fade-out.
    virtual void removeIndicator(ChartWindow& pane, int index) = 0;
    // After a border drag: each indicator's height over the window's, the
    // K-line view 1 minus their sum.
    virtual void updateHeightRatios(ChartWindow& pane) = 0;
};

// The registry; main thread only.
class IndicatorNeighbours {
public:
    static IndicatorViewServices* services() { return s_services; }
    static void setServices(IndicatorViewServices* services) { s_services = services; }

private:
    static inline IndicatorViewServices* s_services = nullptr;
};
