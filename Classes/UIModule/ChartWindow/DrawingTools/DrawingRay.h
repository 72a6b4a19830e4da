#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

// A line from point 0 through point 1 on to 99,999 pixels away; hit along
// that whole length.
class DrawingRay : public DrawingLine {
public:
    static constexpr float kReach = 99999;

    DrawingRay();

    void draw(const engine::Mat4& transform) override;
    void refreshGeometry(bool xChanged) override;
    bool hitTest(const engine::Vec2& point) const override;
    const engine::Vec2& getFarEnd() const { return m_farEnd; }

private:
    engine::Vec2 m_farEnd;
};
