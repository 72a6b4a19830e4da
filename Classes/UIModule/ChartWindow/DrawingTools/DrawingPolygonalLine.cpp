#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygonalLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "engine/scene/Sprite.h"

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
    if (m_finished)
        return true;
    if (m_points.empty()) {
        if (!click)
            return true;
        addPointSprite(time, price, 0);
    } else {
        if (isShiftKeyDown() && m_points.size() >= 2) {
            // About the last placed point, the one before the pointer's.
            const Vec2& anchor = m_points[size_t(getPointCount()) - 1].position;
            timeAndPriceAt(DrawingGeometry::snapToAngle(anchor, getLastPointer()), &time, &price);
        }
        if (int(m_points.size()) == getPointCount())
            addPointSprite(time, price, 0);
        else
            setPoint(m_points.size() - 1, time, price);
    }
    if (click && int(m_points.size()) >= kLastPoint) {
        finish();
        if (DrawingTip* tip = DrawingToolNeighbours::tip(); tip != nullptr && getView() != nullptr)
            tip->hide(*getView());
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
    if (int(m_points.size()) > getPointCount()) {
        if (m_points.back().sprite != nullptr)
            m_points.back().sprite->removeFromParent();
        m_points.pop_back();
    }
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
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        if (DrawingGeometry::hitsSegment(point, m_points[i].position, m_points[i + 1].position, reach))
            return true;
    return false;
}

void DrawingPolygonalLine::serialize(CCmdPacket& stream) const
{
    if (m_points.size() < 2)
        return;
    writeHeader(stream, int(m_points.size()));
    writePoints(stream);
}
