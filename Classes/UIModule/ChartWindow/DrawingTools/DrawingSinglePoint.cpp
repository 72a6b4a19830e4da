/*
 * Places, stores and picks tools that have a single point. The point is set by the first click,
 * after which addPoint changes nothing; pickAlong serves tools drawn as a line across the view.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingSinglePoint.h"

#include "Classes/Common/UIScale.h"

#include <cmath>

using namespace engine;

bool DrawingSinglePoint::addPoint(uint32_t time, float price, bool click)
{
    // Placed already, or the pointer moving before the click: nothing to do.
    if (isValid() || !click)
        return true;
    addPointSprite(time, price, 0);
    return DrawingBase::addPoint(time, price, click);
}

void DrawingSinglePoint::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, 1, 1);
}

bool DrawingSinglePoint::pickAlong(const Vec2& point, bool vertical)
{
    if (m_points.size() == 1) {
        const Vec2& at = m_points[0].position;
        // A vertical line is measured along x only: with the point at x 100, a pointer at x 112 is
        // 12 away at any height.
        const float off = vertical ? std::fabs(point.x - at.x) : std::fabs(point.y - at.y);
        if (off < kPickReach * Quorvan::UIScale) {
            m_grabbed = 0;
            if (getView() != nullptr)
                moveToPointer(point);
            showHoverLook(true);
            return true;
        }
    }
    showHoverLook(false);
    // A miss lets go of the point only when the tool is not selected; a selected tool keeps its
    // grabbed point.
    if (!isSelectedLookShown())
        m_grabbed = -1;
    return false;
}
