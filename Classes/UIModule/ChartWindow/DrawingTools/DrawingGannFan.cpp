/*
 * Draws nine long rays from the first point, with a triangle between each two neighbours.
 * refreshGeometry puts the labels where the rays pass the box, extends every ray to its far end
 * and builds the triangles from those ends. draw and hitTest read the stored ends, so they follow
 * a moved point only after a refresh.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGannFan.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// The rays run far past any view.
constexpr float kRayLength = 99999;

}  // namespace

DrawingGannFan::DrawingGannFan()
    : DrawingLabelledLine(DRAW_GANN_FAN,
                          std::vector<std::string>(DrawingFigures::kGannTexts.begin(), DrawingFigures::kGannTexts.end()))
{
}

void DrawingGannFan::refreshGeometry(bool xChanged)
{
    DrawingLabelledLine::refreshGeometry(xChanged);
    if (m_points.size() != 2)
        return;
    const Vec2& p0 = m_points[0].position;
    const auto through = DrawingFigures::gannThroughPoints(p0, m_points[1].position);
    for (size_t i = 0; i < through.size(); ++i) {
        if (m_labels[i] != nullptr)
            m_labels[i]->setPosition(through[i]);
        // If both points coincide no ray has a direction, and every end stays on p0.
        m_rayEnds[i] = DrawingFigures::farEnd(p0, through[i], kRayLength);
    }
    // Sector j owns entries 3j to 3j + 2 and lies between rays j and j + 1; sector 2 fills entries
    // 6 to 8. Eight sectors keep j + 1 within the nine rays.
    for (size_t j = 0; j < size_t(kSectors); ++j) {
        m_sectors[3 * j] = p0;
        m_sectors[3 * j + 1] = m_rayEnds[j];
        m_sectors[3 * j + 2] = m_rayEnds[j + 1];
    }
}

void DrawingGannFan::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    // The sectors, then the rays over them.
    beginFill();
    for (size_t j = 0; j < size_t(kSectors); ++j)
        fillTriangles(&m_sectors[3 * j], 3, DrawingFigures::kBandColours[j]);
    endFill();
    Vec2 rays[2 * DrawingFigures::kGannRays];
    for (size_t i = 0; i < m_rayEnds.size(); ++i) {
        rays[2 * i] = m_points[0].position;
        rays[2 * i + 1] = m_rayEnds[i];
    }
    beginDraw();
    drawLines(rays, int(2 * m_rayEnds.size()));
    endDraw();
}

bool DrawingGannFan::hitTest(const Vec2& point) const
{
    if (!isValid() || m_points.size() != 2)
        return false;
    // The outer rays lie less than 90 degrees apart, so one triangle spans the fan, clear sectors
    // included.
    const Vec2 fan[] = {m_points[0].position, m_rayEnds.front(), m_rayEnds.back()};
    return DrawingGeometry::pointInPolygon(fan, 3, point);
}
