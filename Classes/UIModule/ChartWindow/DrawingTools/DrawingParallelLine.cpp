/*
 * Draws a channel around a centre line set by two points, with a third point for its half width.
 * Clicks and pointer moves reach addPoint, which places or drags the points; refreshGeometry then
 * turns their positions into the four band corners that draw and hitTest share.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingParallelLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

const Color4F kBandColour(0.1f, 0.1f, 0.7f, 0.15f);

}  // namespace

DrawingParallelLine::DrawingParallelLine() : DrawingBase(DRAW_PARALLEL_LINE, 3)
{
    setHandleAllowed(true);
}

bool DrawingParallelLine::addPoint(uint32_t time, float price, bool click)
{
    if (isValid())
        return true;
    if (m_points.empty() && !click)
        return true;
    // When the point objects and the placed points differ in number, the last object still follows
    // the pointer and is moved. Otherwise a new one is added.
    if (getPointCount() > 0 && int(m_points.size()) != getPointCount())
        setPoint(m_points.size() - 1, time, price);
    else
        addPointSprite(time, price, 0);
    return DrawingBase::addPoint(time, price, click);
}

void DrawingParallelLine::refreshGeometry(bool xChanged)
{
    DrawingBase::refreshGeometry(xChanged);
    if (m_points.size() != 3)
        return;
    const Vec2 middle = (m_points[0].position + m_points[1].position) * 0.5f;
    DrawingCtrlPoint& width = m_points[2];
    // Only the third point's height counts: its x is overridden after the base class has
    // positioned it, and its sprite is moved to match.
    width.position.x = middle.x;
    if (width.sprite != nullptr)
        width.sprite->setPosition(width.position);
    // Shifting both ends by the same vertical amount keeps the edges parallel to the centre line.
    // With ends at y 100 and 140 and the third point at 150, the middle is 120 and the offset 30,
    // so the edges run from 130 to 170 and from 70 to 110.
    const Vec2 offset(0, width.position.y - middle.y);
    m_band[0] = m_points[0].position + offset;
    m_band[1] = m_points[1].position + offset;
    m_band[2] = m_points[1].position - offset;
    m_band[3] = m_points[0].position - offset;
}

void DrawingParallelLine::draw(const Mat4& /*transform*/)
{
    if (m_points.size() < 2)
        return;
    beginDraw();
    if (m_points.size() == 3) {
        fillPolygon(m_band, 4, kBandColour);
        drawLine(m_band[0], m_band[1]);
        drawLine(m_band[3], m_band[2]);
    }
    const Color4F& colour = getColor();
    // The centre line shows from the second point on, at half the tool's opacity.
    strokeLine(m_points[0].position, m_points[1].position, Color4F(colour.r, colour.g, colour.b, colour.a / 2),
               Quorvan::UIScale);
    endDraw();
}

bool DrawingParallelLine::hitTest(const Vec2& point) const
{
    return m_points.size() == 3 && DrawingGeometry::pointInPolygon(m_band, 4, point);
}

void DrawingParallelLine::layoutHandle()
{
    Sprite* handle = getCloseButton();
    if (handle == nullptr || getPointCount() < 2)
        return;
    const Vec2& a = m_points[0].position;
    const Vec2& b = m_points[1].position;
    handle->setPosition(std::min(a.x, b.x) + std::fabs(a.x - b.x) / 2, std::min(a.y, b.y) + std::fabs(a.y - b.y) / 2);
}

void DrawingParallelLine::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, 3, 3);
}
