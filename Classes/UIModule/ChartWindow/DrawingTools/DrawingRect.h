#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

#include <array>

// The rectangle between two corner points, filled and outlined; with Shift
// the second corner keeps its bar and moves onto the 45-degree line through
// the first, so the shape is a square on the screen.
class DrawingRect : public DrawingLine {
public:
    DrawingRect();

    void draw(const engine::Mat4& transform) override;
    void refreshGeometry(bool xChanged) override;
    // Exactly two points and the pointer inside the corners.
    bool hitTest(const engine::Vec2& point) const override;
    const std::array<engine::Vec2, 4>& getCorners() const { return m_corners; }

protected:
    explicit DrawingRect(int type);
    void snapSecondPoint(uint32_t* time, float* price) const override;
    void fill() const;

private:
    std::array<engine::Vec2, 4> m_corners;
};
