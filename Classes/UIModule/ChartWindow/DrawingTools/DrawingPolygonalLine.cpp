/*
 * Builds an open line from successive clicks. addPoint drags or places the next point and ends the
 * line at the 24th; canFinish ends it earlier on request. Both go through finish, which sets
 * m_finished, and from then on addPoint ignores further input.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygonalLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include <cstdint>

using namespace engine;

namespace {

constexpr int kFewestPoints = 2;

}  // namespace

DrawingPolygonalLine::DrawingPolygonalLine() : DrawingBase(DRAW_POLYGONAL_LINE, kMaxPoints)
{
    setHandleAllowed(true);
}

bool DrawingPolygonalLine::addPoint(uint32_t time, float price, bool click)
{
    // Ended, or the pointer moving before the first click: nothing to do.
    if (m_finished || (m_points.empty() && !click))
        return true;
    placePendingPoint(time, price);
    // The point just clicked is already in m_points here, so the 24th click ends the line with 24
    // points. Pointer moves cannot end it, even when the pending point is the 24th.
    if (click && int(m_points.size()) >= kLastPoint) {
        finish();
        hideDrawingTip();
    }
    return DrawingBase::addPoint(time, price, click);
}

void DrawingPolygonalLine::finish()
{
    m_finished = true;
    finishDrawing();
}

bool DrawingPolygonalLine::canFinish()
{
    if (m_finished)
        return true;
    if (getPointCount() < kFewestPoints) {
        DrawingToolManager::showNotice("moreThan2Point");
        return false;
    }
    // An extra object beyond the placed points is the one following the pointer, and it was not
    // confirmed by a click.
    if (int(m_points.size()) > getPointCount())
        removeLastPoint();
    m_grabbed = -1;
    finish();
    return true;
}

void DrawingPolygonalLine::draw(const Mat4& /*transform*/)
{
    if (m_points.size() < 2)
        return;
    beginDraw();
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        drawLine(m_points[i].position, m_points[i + 1].position);
    endDraw();
}

bool DrawingPolygonalLine::hitTest(const Vec2& point) const
{
    const float reach = kPickReach * Quorvan::UIScale;
    // Comparing i + 1 with the size keeps an empty list out of the loop, where size() - 1 would
    // wrap around to a huge unsigned number.
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        if (DrawingGeometry::hitsSegment(point, m_points[i].position, m_points[i + 1].position, reach))
            return true;
    return false;
}

void DrawingPolygonalLine::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, kFewestPoints, SIZE_MAX);
}
