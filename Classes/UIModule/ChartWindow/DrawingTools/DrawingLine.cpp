/*
 * Places, draws and hit-tests a segment between two control points. The second point exists from
 * the first pointer event after the opening click, so the segment is drawn while it is still being
 * placed. Each event that gets past the early returns ends in the base's addPoint.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"

using namespace engine;

DrawingLine::DrawingLine() : DrawingLine(0, 2) {}

DrawingLine::DrawingLine(int type, int maxPoints) : DrawingBase(type, maxPoints) {}

bool DrawingLine::addPoint(uint32_t time, float price, bool click)
{
    if (isValid())
        return true;
    if (m_points.empty()) {
        // Moves before the first click place nothing.
        if (!click)
            return true;
        addPointSprite(time, price, 0);
    } else {
        // The snap overwrites time and price, so the point and the base call below both get the
        // turned values.
        if (isShiftKeyDown())
            snapSecondPoint(&time, &price);
        if (m_points.size() == 1)
            addPointSprite(time, price, 0);
        else
            setPoint(1, time, price);
    }
    return DrawingBase::addPoint(time, price, click);
}

void DrawingLine::snapSecondPoint(uint32_t* time, float* price) const
{
    timeAndPriceAt(snappedPointer(), time, price);
}

void DrawingLine::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    beginDraw();
    drawLine(m_points[0].position, m_points[1].position);
    endDraw();
}

bool DrawingLine::hitTest(const Vec2& point) const
{
    // The reach of a hit grows with the UI scale.
    return m_points.size() == 2 &&
           DrawingGeometry::hitsSegment(point, m_points[0].position, m_points[1].position,
                                        kPickReach * Quorvan::UIScale);
}

void DrawingLine::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, 2, 2);
}
