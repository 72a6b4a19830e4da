#pragma once

#include "Classes/UIModule/ChartWindow/KLineAxisMarks.h"

#include <vector>

namespace engine {
class Node;
}
class ChartWindow;
class DrawingKLine;

// What an indicator pane asks of its K-line view's decorations (grid,
// cursor, header rows) and of its chart window's indicator list beyond what
// they offer now. The part that builds them registers itself here
// (IndicatorNeighbours::setServices); until then the panes draw no grid
// lines of the view and no cursor, overlays show no row of values in the
// view's header and a pane's close button does nothing.
class IndicatorViewServices {
public:
    virtual ~IndicatorViewServices() = default;
    virtual bool isGridShown(const DrawingKLine& view) const = 0;
    virtual engine::Color4F getGridColor(const DrawingKLine& view) const = 0;
    // The view's vertical grid lines, as last rebuilt with its time axis.
    virtual std::vector<KLineGridLine> getGridLines(const DrawingKLine& view) const = 0;
    virtual bool isCursorShown(const DrawingKLine& view) const = 0;
    // Off: the view's cursor tip is hidden and no bar is shown.
    virtual bool isCursorLocked(const DrawingKLine& view) const = 0;
    virtual float getCursorX(const DrawingKLine& view) const = 0;
    virtual void setCursorX(DrawingKLine& view, float x) = 0;
    // Shows the bar under x in the view's header and, through
    // IndicatorBase::updateValueLabels, in every indicator of the window.
    virtual void showCursorAt(DrawingKLine& view, float x) = 0;
    // An overlay's row of value labels in the view's header rows (once).
    virtual void addOverlayIndicator(DrawingKLine& view, engine::Node* labelRow) = 0;
    virtual void removeOverlayIndicator(DrawingKLine& view, engine::Node* labelRow) = 0;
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
