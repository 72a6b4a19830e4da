#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

#include <vector>

// The filled polygon of 3 to 24 points: every click adds a point, the
// pointer drags the pending one (Shift turns it about the last placed point
// onto a multiple of 30 degrees). A click within 20 of point 0 closes it
// and adds no point; the 24th click closes it too, and so does the drawing
// tip's confirm when at least three points are placed.
class DrawingPolygon : public DrawingBase {
public:
    // Points this many clicks make close the polygon by themselves.
    static constexpr int kMostPoints = 24;

    DrawingPolygon();
    // The tool of a stored drawing of at least three points, finished;
    // null otherwise.
    static DrawingBase* fromRecord(DrawingKLine& view, const DrawingToolRecord& record);

    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    bool isValid() const override { return m_finished; }
    // At least three point objects (the pending one counted).
    bool isOpen() const override;
    // The triangles again from the points, in the y pass of a finished
    // polygon.
    void refreshGeometry(bool xChanged) override;
    // At least three points: the header and every point.
    void serialize(CCmdPacket& stream) const override;
    // Drops the pending point and finishes with three or more placed
    // points; else "moreThan3Point" and the tool stays open.
    bool canFinish() override;
    bool hitTest(const engine::Vec2& point) const override;
    // The close test after a click.
    bool checkForFinished();

    const std::vector<engine::Vec2>& getTriangles() const { return m_triangles; }

private:
    void finish();

    bool m_finished = false;
    std::vector<engine::Vec2> m_triangles;
    // The points' positions in order, for the outline and the hit test.
    std::vector<engine::Vec2> m_corners;
    // Off while a stored drawing's points are added.
    bool m_checkClose = true;
};
