#pragma once

#include "engine/scene/Node.h"

class DrawingKLine;
class IndicatorBase;
class ShapeGathering;

// The background grid of an indicator sub-pane: a line along its top and
// the K-line view's vertical grid lines, fainter the narrower the bars. The
// pane draws it first among its shapes, in the same call, while the node
// shows; it shows while the K-line view shows its grid and the pane is not
// an overlay. Main thread.
class DrawIndicatorGrid : public engine::Node {
public:
    // Neither is owned; the pane owns the grid.
    static DrawIndicatorGrid* create(DrawingKLine* klineView, IndicatorBase* indicator);

    // In the pane's points.
    void addTo(ShapeGathering& shapes) const;

private:
    DrawIndicatorGrid(DrawingKLine* klineView, IndicatorBase* indicator);

    DrawingKLine* m_klineView;
    IndicatorBase* m_indicator;
};
