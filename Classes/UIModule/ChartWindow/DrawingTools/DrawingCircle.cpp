/*
 * Places, lays out, draws, picks and stores an ellipse of three points or a circle of two. Clicks
 * and pointer moves go through addPoint, and each layout pass ends in refreshGeometry, which
 * derives the half axes and the outline from the point positions. A moved point's index and a
 * ratio loaded from a record wait in fields until that pass uses them. The second half axis is
 * kept in pixels while the tool lives but stored as a ratio, so a drawing reloads correctly at
 * another zoom.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCircle.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace {

constexpr int kCircleSegments = 50;
constexpr int kEllipsePoints = 3;
constexpr int kCirclePoints = 2;

}  // namespace

// Starts as a three-point tool; becoming a circle lowers the maximum to two.
DrawingCircle::DrawingCircle() : DrawingLine(DRAW_CIRCLE, kEllipsePoints)
{
    setHandleAllowed(true);
}

DrawingBase* DrawingCircle::fromRecord(DrawingKLine& view, const DrawingToolRecord& record)
{
    // Two points without the circle byte would make an ellipse that never
    // completes and that no save writes again: it stays a record.
    const size_t count = record.points.size();
    if (count < kCirclePoints || (count == kCirclePoints && !record.extra))
        return nullptr;
    auto* tool = new DrawingCircle;
    tool->rebuildFromRecord(&view, record);
    tool->finishDrawing();
    if (count >= kEllipsePoints) {
        tool->m_axes.y = record.points[2].price;
        // Set after the rebuild, whose added points may already have changed the axes, and before
        // the relayout below, which turns the ratio into pixels.
        tool->m_ratioPending = true;
    }
    tool->m_circle = record.extra;
    // The rebuild runs with Shift off, so a stored circle has two of three points placed until
    // this lowers the maximum and completes it.
    if (tool->m_circle)
        tool->setMaxPoints(kCirclePoints);
    tool->relayout();
    return tool;
}

bool DrawingCircle::addPoint(uint32_t time, float price, bool click)
{
    if (isValid() || (!click && m_points.empty()))
        return true;
    // One more point than the placed count means that the last one is pending and follows the
    // pointer. After the first click a move appends point 1, later moves shift it, and the second
    // click fixes it and raises the count to 2.
    if (!m_points.empty() && int(m_points.size()) > getPointCount())
        setPoint(m_points.size() - 1, time, price);
    else
        addPointSprite(time, price, 0);
    if (!click)
        return false;
    setPlacedCount(getPointCount() + 1);
    // Lowering the maximum to 2 makes isValid true within this same click, so no third point is
    // asked for.
    if (isShiftKeyDown() && getPointCount() == kCirclePoints) {
        m_circle = true;
        setMaxPoints(kCirclePoints);
        finishDrawing();
    }
    if (!isValid())
        return false;
    finishDrawing();
    return true;
}

void DrawingCircle::onPointMoved(DrawingCtrlPoint& point)
{
    // The index comes from the address, so the point must be an element of m_points. The next
    // refreshGeometry uses it and sets it back to -1.
    m_moved = int(&point - m_points.data());
}

void DrawingCircle::updatePointsX(float originX, float barWidth)
{
    // The y pass that follows rebuilds the outline.
    for (DrawingCtrlPoint& point : m_points)
        point.position.x = point.barPosition * barWidth + originX;
}

void DrawingCircle::refreshGeometry(bool xChanged)
{
    updateRadius();
    if (m_points.size() == kEllipsePoints) {
        const Vec2 centre = (m_points[0].position + m_points[1].position) / 2;
        const Vec2 axis = m_points[1].position - centre;
        const float angle = std::atan2(axis.y, axis.x);
        const float a = axis.length();
        const float b = m_axes.y;
        const float oldA = m_axes.x;
        // Measured before point 2 is put back on the second axis below, while it still has the
        // position its time and price gave it.
        const float toPoint2 = m_points[2].position.distance(centre);
        if (m_ratioPending) {
            // The stored ratio waits for a layout that gives the first axis
            // a length.
            if (a > 0) {
                // A stored ratio of 0.5 with a first half axis of 80 gives b = 40.
                m_axes.y = b * a;
                m_ratioPending = false;
            }
        } else if (m_moved >= 0) {
            // Dragging point 2 sets b. Dragging point 0 or 1 keeps b in pixels and changes only a,
            // and so the ratio.
            if (m_moved == 2)
                m_axes.y = toPoint2;
            m_moved = -1;
        } else if (isValid()) {
            // No drag, so a changed because the layout did: b = 30 with a going from 60 to 120
            // becomes 60. An old a of 0 gives no ratio, and b stays.
            if (oldA > 0)
                m_axes.y = b * a / oldA;
        } else {
            // Still being placed: b follows the pending third point.
            m_axes.y = toPoint2;
        }
        m_axes.x = a;
        m_centre = centre;
        // Point 2 sits on the second axis, a quarter turn clockwise from
        // point 0.
        const Vec2 towards0 = m_points[0].position - centre;
        // With point 0 at (10, 20) and point 1 at (50, 20) the centre is (30, 20) and the side is
        // (0, 1), so b = 12 puts point 2 at (30, 32).
        const Vec2 side = DrawingFigures::farEnd(Vec2::ZERO, Vec2(towards0.y, -towards0.x), 1);
        m_points[2].position = centre + side * m_axes.y;
        m_outline = DrawingFigures::ellipseOutline(centre, m_axes.x, m_axes.y, angle);
    }
    // Comes last because the base step moves the sprites onto the points, and point 2 has only now
    // reached its final place.
    DrawingLine::refreshGeometry(xChanged);
}

void DrawingCircle::updateRadius()
{
    // Half the distance between the points: (0, 0) and (6, 8) give 5.
    if (m_circle && m_points.size() == kCirclePoints)
        m_radius = m_points[0].position.distance((m_points[0].position + m_points[1].position) / 2);
}

void DrawingCircle::draw(const Mat4& /*transform*/)
{
    if (m_points.size() == kCirclePoints) {
        beginDraw();
        if (m_circle) {
            // Taken again here, since updatePointsX moves the points without refreshing the
            // radius.
            updateRadius();
            const Vec2 centre = (m_points[0].position + m_points[1].position) / 2;
            drawCircleOutline(centre, m_radius, 0, kCircleSegments, false, 1, 1);
            fillCircle(centre, m_radius, DrawingFigures::kRedFill);
        } else {
            // Until a third point exists, the first axis is shown as a plain line.
            drawLine(m_points[0].position, m_points[1].position);
        }
        endDraw();
    }
    if (m_outline.empty())
        return;
    beginFill();
    fillPolygon(m_outline.data(), int(m_outline.size()), DrawingFigures::kRedFill);
    endFill();
    beginDraw();
    drawPolyline(m_outline.data(), int(m_outline.size()), true);
    endDraw();
}

bool DrawingCircle::pickAt(const Vec2& point)
{
    if (!m_circle)
        return DrawingLine::pickAt(point);
    const Sprite* handle = getCloseButton();
    // The inside of the circle goes before its points. With a radius of 50, a press 45 from the
    // handle drags the whole shape even close to a point, while one at 60 is tested against the
    // points.
    if (handle != nullptr && handle->getPosition().distance(point) <= m_radius) {
        setShapeDragArmed(true);
        m_grabbed = -1;
        return true;
    }
    setShapeDragArmed(false);
    return pickControlPoint(point);
}

bool DrawingCircle::hitTest(const Vec2& point) const
{
    // The outline is built only from three points, so a two-point circle gives false here.
    return isValid() && m_outline.size() >= 3 &&
           DrawingGeometry::pointInPolygon(m_outline.data(), int(m_outline.size()), point);
}

void DrawingCircle::layoutHandle()
{
    Sprite* handle = getCloseButton();
    if (handle == nullptr || m_points.size() < 2)
        return;
    const Vec2& a = m_points[0].position;
    const Vec2& b = m_points[1].position;
    // The base would use the earliest and latest points, and point 2 can be one of them. For x of
    // 10 and 50 this gives 10 + 20 = 30.
    handle->setPosition(std::fmin(a.x, b.x) + std::fabs(a.x - b.x) / 2, std::fmin(a.y, b.y) + std::fabs(a.y - b.y) / 2);
}

void DrawingCircle::serialize(CCmdPacket& stream) const
{
    if (!isValid())
        return;
    writeHeader(stream, int(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) {
        // A ratio still waiting for a layout is written as it was read; a
        // flat ellipse (a of 0) stores 0, never a division by 0.
        const float ratio = m_ratioPending ? m_axes.y : m_axes.x > 0 ? m_axes.y / m_axes.x : 0;
        // Point 2's own price is not stored: fromRecord reads this value back as b / a, so b = 30
        // with a = 60 is written as 0.5.
        DrawingRecordStream::writePoint(stream, m_points[i].time, i == 2 ? ratio : m_points[i].price);
    }
    stream.writeUInt8(m_circle ? 1 : 0);
}
