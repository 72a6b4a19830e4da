#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingSinglePoint.h"

// A line from the bottom of the view upwards at its point's bar. A press
// within reach left or right of it grabs it anywhere along its height.
class DrawingVerticalLine : public DrawingSinglePoint {
public:
    static constexpr float kTop = 9999;

    DrawingVerticalLine();

    void draw(const engine::Mat4& transform) override;
    bool pickAt(const engine::Vec2& point) override;

private:
    // The point takes the price at the pointer.
    void moveToPointer(const engine::Vec2& point) override;
};
