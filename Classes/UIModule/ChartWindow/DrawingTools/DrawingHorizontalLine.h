#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingSinglePoint.h"

// A level across the whole view at its point's price. A press within reach
// above or below it grabs it anywhere along its length.
class DrawingHorizontalLine : public DrawingSinglePoint {
public:
    // The far end before the view's size is known.
    static constexpr float kFarEnd = 9999;

    DrawingHorizontalLine();

    void draw(const engine::Mat4& transform) override;
    bool pickAt(const engine::Vec2& point) override;
    void setViewSize(const engine::Size& size) override { m_viewSize = size; }
    // The line's right end.
    float getEndX() const;

private:
    // The point jumps to the bar under the pointer.
    void moveToPointer(const engine::Vec2& point) override;
};
