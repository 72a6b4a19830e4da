#pragma once

#include "engine/renderer/PrimitiveCommand.h"
#include "engine/scene/Node.h"

class DrawingKLine;
class IndicatorBase;

// The background grid of an indicator sub-pane, drawn behind everything
// else in it: a line along its top and the K-line view's vertical grid
// lines, fainter the narrower the bars. Shown while the K-line view shows
// its grid. Main thread; the command runs later in the same frame.
class DrawIndicatorGrid : public engine::Node {
public:
    // Neither is owned; the pane owns the grid.
    static DrawIndicatorGrid* create(DrawingKLine* klineView, IndicatorBase* indicator);

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void onDraw(const engine::Mat4& transform);

private:
    DrawIndicatorGrid(DrawingKLine* klineView, IndicatorBase* indicator);

    DrawingKLine* m_klineView;
    IndicatorBase* m_indicator;
    engine::PrimitiveCommand m_command;
    engine::Mat4 m_transform;
};
