#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

// A segment with a head at point 1: two strokes of 20 pixels, each turned
// pi/2 - 1 rad off the shaft.
class DrawingArrow : public DrawingLine {
public:
    static constexpr float kHeadLength = 20;

    DrawingArrow();

    void draw(const engine::Mat4& transform) override;
    void refreshGeometry(bool xChanged) override;
    const engine::Vec2* getHeadEnds() const { return m_headEnds; }

private:
    engine::Vec2 m_headEnds[2];
};
