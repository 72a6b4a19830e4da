#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

#include <vector>

// The ellipse: points 0 and 1 are the ends of one axis, point 2 sits on the
// other and gives its half length b, which keeps its ratio to the first
// half axis through zooms; the stored form holds that ratio in point 2's
// price. With Shift at the second click it is a circle through both points
// (their middle is the centre), complete with two points, grabbed anywhere
// within its radius of its handle.
class DrawingCircle : public DrawingLine {
public:
    DrawingCircle();
    // The tool of a stored drawing: three points, or two with the circle
    // byte; null otherwise.
    static DrawingBase* fromRecord(DrawingKLine& view, const DrawingToolRecord& record);

    void draw(const engine::Mat4& transform) override;
    bool pickAt(const engine::Vec2& point) override;
    void updatePointsX(float originX, float barWidth) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    void refreshGeometry(bool xChanged) override;
    void onPointMoved(DrawingCtrlPoint& point) override;
    // When complete: the points (point 2's price as b / a), then the
    // circle byte.
    void serialize(CCmdPacket& stream) const override;
    bool hitTest(const engine::Vec2& point) const override;
    // The middle of points 0 and 1.
    void layoutHandle() override;

    bool isCircle() const { return m_circle; }
    // a and b, in pixels.
    const engine::Vec2& getAxes() const { return m_axes; }
    const std::vector<engine::Vec2>& getOutline() const { return m_outline; }
    float getRadius() const { return m_radius; }

private:
    void updateRadius();

    std::vector<engine::Vec2> m_outline;
    engine::Vec2 m_axes;
    engine::Vec2 m_centre;
    // The point a drag moved last, -1 for none.
    int m_moved = -1;
    // Loaded: b still holds the stored ratio.
    bool m_ratioPending = false;
    bool m_circle = false;
    float m_radius = 0;
};
