/*
 * Derives ten price levels from two points and draws them as bands and lines over the whole width
 * of the pane. refreshGeometry stores each level's ends and updates its label; draw and hitTest
 * then use only the stored heights, because the visible lines run from x 0 to the pane's width and
 * not between the points. A press asks the inherited shape drag for a sideways shift that brings
 * the handle to the middle of the pane.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFibRetracement.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTexts.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

const Color4F kTrendColour(0.6f, 0.6f, 0.6f, 1);
constexpr float kNoPaneWidth = 9999;
constexpr float kLabelGap = 3;

}  // namespace

DrawingFibRetracement::DrawingFibRetracement()
    : DrawingLabelledLine(DRAW_FIB_RETRACEMENT, std::vector<std::string>(DrawingFigures::kFibLevels))
{
}

float DrawingFibRetracement::paneWidth() const
{
    const ChartWindow* pane = getView() != nullptr ? getView()->getChartWindow() : nullptr;
    return pane != nullptr ? pane->getLaidOutSize().width : kNoPaneWidth;
}

void DrawingFibRetracement::refreshGeometry(bool xChanged)
{
    DrawingLabelledLine::refreshGeometry(xChanged);
    if (m_points.size() != 2)
        return;
    const DrawingCtrlPoint& p0 = m_points[0];
    const DrawingCtrlPoint& p1 = m_points[1];
    // The symbol's price format; two decimals without a symbol record.
    const ChartWindow* pane = getView() != nullptr ? getView()->getChartWindow() : nullptr;
    const std::string format = pane != nullptr ? pane->getPriceFormat() : "%.2f";
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const float ratio = DrawingFigures::kFibRatios[i];
        // Height and price use the same ratio. With prices 100 at point 0 and 200 at point 1, the
        // 0.382 level reads 161.8 and the 1.618 level 38.2, beyond point 0.
        const float y = DrawingFigures::levelAt(p0.position.y, p1.position.y, ratio);
        m_levels[i] = {Vec2(p0.position.x, y), Vec2(p1.position.x, y)};
        // A missing label skips only its text and position; the level itself is already stored for
        // drawing and picking.
        if (m_labels[i] == nullptr)
            continue;
        m_labels[i]->setString(
            DrawingTexts::levelText(format, ratio, DrawingFigures::levelAt(p0.price, p1.price, ratio)));
        m_labels[i]->setPosition(Vec2(p0.position.x - kLabelGap, y));
    }
}

void DrawingFibRetracement::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    const float width = paneWidth();
    // The bands, then the level lines over them.
    std::vector<Vec2> lines;
    beginFill();
    // Ten levels enclose nine bands, so the loop stops one early to keep i + 1 in range. Each pass
    // adds only its band's first line, and the last level's line follows after the loop.
    for (size_t i = 0; i + 1 < m_levels.size(); ++i) {
        const float y = m_levels[i].first.y;
        fillRect(Vec2(0, y), Vec2(width, m_levels[i + 1].first.y), DrawingFigures::kBandColours[i]);
        lines.insert(lines.end(), {Vec2(0, y), Vec2(width, y)});
    }
    const float last = m_levels.back().first.y;
    lines.insert(lines.end(), {Vec2(width, last), Vec2(0, last)});
    drawLines(lines.data(), int(lines.size()));
    endFill();
    // The trend line between the two points is a separate pass after the fill has ended, with its
    // own grey and a fixed width of 1.
    beginDraw();
    strokeLine(m_points[0].position, m_points[1].position, kTrendColour, 1);
    endDraw();
}

bool DrawingFibRetracement::hitTest(const Vec2& point) const
{
    if (m_points.size() != 2)
        return false;
    const float reach = kPickReach * Quorvan::UIScale;
    for (const auto& level : m_levels)
        if (std::fabs(point.y - level.first.y) < reach)
            return true;
    return false;
}

void DrawingFibRetracement::onPressed()
{
    const Sprite* handle = getCloseButton();
    // The pane is checked here although paneWidth copes without one: its fallback of 9999 would
    // send the handle to x 4999.5.
    if (isLocked() || handle == nullptr || m_grabbed >= 0 || isShapeDragArmed() || getView() == nullptr ||
        getView()->getChartWindow() == nullptr)
        return;
    // In a pane 800 wide with the handle at x 250 the shift is 150. Its vertical part is 0, so the
    // press asks for no change of price.
    dragShape(Vec2(paneWidth() / 2 - handle->getPosition().x, 0));
}
