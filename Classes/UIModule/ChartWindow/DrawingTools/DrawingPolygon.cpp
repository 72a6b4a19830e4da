/*
 * Builds a filled polygon click by click. addPoint moves or places the pending point and lets
 * checkForFinished decide whether the click closes the shape; canFinish is the other way to end
 * it, and fromRecord restores one that is already closed. Everything hangs on m_finished: once
 * set, no more points are taken, the outline is closed, and refreshGeometry produces the triangles
 * that draw fills.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygon.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/Triangulate.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <cstdint>

using namespace engine;

namespace {

constexpr size_t kFewestPoints = 3;

}  // namespace

DrawingPolygon::DrawingPolygon() : DrawingBase(DRAW_POLYGON, 9999)
{
    setHandleAllowed(true);
}

DrawingBase* DrawingPolygon::fromRecord(DrawingKLine& view, const DrawingToolRecord& record)
{
    if (record.points.size() < kFewestPoints)
        return nullptr;
    auto* tool = new DrawingPolygon;
    // Its points are all placed: a stored point near the first must not
    // close it early. A finished polygon takes no more points.
    tool->m_checkClose = false;
    tool->rebuildFromRecord(&view, record);
    tool->m_finished = true;
    tool->finishDrawing();
    // The layout has to run again after m_finished is set, because refreshGeometry skips the
    // triangles of an unfinished polygon.
    tool->relayout();
    return tool;
}

bool DrawingPolygon::addPoint(uint32_t time, float price, bool click)
{
    if (m_finished || (!click && m_points.empty()))
        return true;
    placePendingPoint(time, price);
    if (click && m_checkClose)
        checkForFinished();
    return DrawingBase::addPoint(time, price, click);
}

bool DrawingPolygon::checkForFinished()
{
    float distance = 0;
    if (m_points.size() >= kFewestPoints) {
        // The distance is measured between view positions, so these are brought up to date with
        // the time and price just set.
        if (DrawingKLine* view = getView())
            view->updateDrawingToolsGeometry();
        distance = m_points.back().position.distance(m_points.front().position);
        // The closing click adds no point, and it closes only a polygon
        // that keeps three points without it.
        if (distance < kPickReach * Quorvan::UIScale && m_points.size() > kFewestPoints) {
            // With corners A, B and C, a fourth click near A makes four points, and dropping the
            // last leaves the three corners. A third click near A fails the size test and stays as
            // a corner.
            removeLastPoint();
            m_finished = true;
            // The removed point must not stay grabbed.
            m_grabbed = -1;
        } else if (int(m_points.size()) >= kMostPoints) {
            // Reached when the 24th point lies away from the first one, so all 24 are kept.
            m_finished = true;
        }
    }
    if (m_finished)
        finish();
    APPLOG(applog::LOG_LEVEL_INFO, "DrawingPolygon::checkForFinished:%d,%f", m_finished ? 1 : 0, double(distance));
    return m_finished;
}

void DrawingPolygon::finish()
{
    DrawingKLine* view = getView();
    if (view == nullptr)
        return;
    finishDrawing();
    hideDrawingTip();
    view->setNeedsRedraw();
}

bool DrawingPolygon::isOpen() const
{
    return m_points.size() >= kFewestPoints;
}

bool DrawingPolygon::canFinish()
{
    // Counts placed points only, unlike isOpen, which counts the pending one too. With three
    // placed and a fourth following the pointer, the fourth is dropped and the polygon closes with
    // three.
    if (!m_finished && size_t(getPointCount()) >= kFewestPoints) {
        if (int(m_points.size()) > getPointCount())
            removeLastPoint();
        m_grabbed = -1;
        m_finished = true;
    }
    if (m_finished) {
        finishDrawing();
        relayout();
    } else {
        DrawingToolManager::showNotice("moreThan3Point");
    }
    return m_finished;
}

void DrawingPolygon::refreshGeometry(bool xChanged)
{
    DrawingBase::refreshGeometry(xChanged);
    // The corners are refilled in both passes and before the polygon is finished, because the open
    // outline is drawn from them as well.
    m_corners.clear();
    for (const DrawingCtrlPoint& point : m_points)
        m_corners.push_back(point.position);
    // Triangulation waits for the y pass, when both coordinates of each corner are current.
    if (xChanged || !m_finished || m_points.size() < kFewestPoints)
        return;
    m_triangles.clear();
    Triangulate::process(m_corners, m_triangles);
}

void DrawingPolygon::draw(const Mat4& /*transform*/)
{
    if (m_finished && !m_triangles.empty()) {
        beginFill();
        fillTriangles(m_triangles.data(), int(m_triangles.size()), DrawingFigures::kRedFill);
        endFill();
    }
    beginDraw();
    // The last argument closes the outline, so it stays open while points are still being added.
    drawPolyline(m_corners.data(), int(m_corners.size()), m_finished);
    endDraw();
}

bool DrawingPolygon::hitTest(const Vec2& point) const
{
    return m_finished && m_points.size() >= kFewestPoints &&
           DrawingGeometry::pointInPolygon(m_corners.data(), int(m_corners.size()), point);
}

void DrawingPolygon::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, kFewestPoints, SIZE_MAX);
}
