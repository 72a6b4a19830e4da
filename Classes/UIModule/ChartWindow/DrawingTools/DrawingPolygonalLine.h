#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

// An open line through the points clicked, one after another; the pointer
// drags the next point until a click places it. It ends on its 24th point
// or when the drawing tip confirms it with at least two placed points.
class DrawingPolygonalLine : public DrawingBase {
public:
    static constexpr int kMaxPoints = 9999;
    // The click that places this many points ends the line.
    static constexpr int kLastPoint = 24;

    DrawingPolygonalLine();

    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    bool isValid() const override { return m_finished; }
    // At least two point objects (the pointer's one counts).
    bool isOpen() const override { return m_points.size() >= 2; }
    // Every point; nothing for fewer than two.
    void serialize(CCmdPacket& stream) const override;
    // Drops the point that follows the pointer and ends the line; refused
    // ("moreThan2Point") before two points are placed.
    bool canFinish() override;
    bool hitTest(const engine::Vec2& point) const override;
    // Ends a line rebuilt from its stored points.
    void finish();

private:
    bool m_finished = false;
};
