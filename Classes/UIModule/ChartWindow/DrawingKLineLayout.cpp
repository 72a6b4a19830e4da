/*
 * Turns scroll offset, bar spacing and prices into positions on the view, and positions back into
 * bars, prices and times. layoutVisibleBars picks the bars in view and sets their x, then
 * updatePriceRange finds their high and low and moves to the fitting vertical scale, at once or
 * through a tween. Those routes lead to applyVerticalScale, which sets y, passes the scale on to
 * tools, decorations, indicators and area, and rebuilds the candle vertices last. The conversion
 * methods read the same members as the layout, so their answers change with it.
 */
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include "Classes/Actions/ExScaleNumber.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/AreaChart.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Sequence.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kRangeSeconds = 0.15f;
// The span of flat visible data, in price units.
constexpr float kFlatSpan = 2;

// A finished tween lands on its target only up to rounding.
bool sameScale(float a, float b)
{
    // The tolerance is relative to the target: for a scale of 200 a difference of 0.002 still
    // counts as equal.
    return std::fabs(a - b) <= 1e-5f * std::fabs(b);
}

}  // namespace

int DrawingKLine::layoutVisibleBars()
{
    // Cleared before the work starts, so a request raised during the pass is not wiped out at its
    // end.
    m_needsLayout = false;
    m_visibleNodes.clear();
    if (!hasNodes())
        return 0;
    const int n = int(m_nodes->size());
    const float width = getContentSize().width;
    // With origin -95 and spacing 10 this gives 9, the bar at x -5 that may still reach into the
    // view. A width of 200 then gives last = 20 + 9 + 2 = 31, slightly past the right edge so that
    // no gap shows there.
    int first = m_originX >= 0 ? 0 : int(std::fabs(m_originX / m_barSpacing));
    first = std::clamp(first, 0, n - 1);
    int last = int(width / m_barSpacing + float(first) + 2);
    last = std::clamp(last, 0, n - 1);
    // Before clamping, last lies at least two past first, so the two meet only when first is the
    // newest bar. A series of one bar is exempt, as it can never show more, and so is a tool at
    // work.
    if (n > 1 && first == last && (m_tools == nullptr || !m_tools->isBusy())) {
        // One bar in view: back to the newest bars.
        onViewAction(2, true);
        return 0;
    }
    for (int i = first; i <= last; ++i) {
        KLineNode* node = (*m_nodes)[size_t(i)];
        m_visibleNodes.push_back(node);
        node->setCandleX(int(float(i) * m_barSpacing + m_originX), m_candleHalfWidth);
    }
    // The newest bar gets its x even when it is scrolled out of view; its y is set only while it
    // is among the visible nodes.
    KLineNode* newest = m_nodes->back();
    newest->setCandleX(int(float(n - 1) * m_barSpacing + m_originX), m_candleHalfWidth);
    if (m_pane != nullptr)
        m_pane->setGapCheckArmed(true);
    if (m_tools != nullptr)
        m_tools->updateToolsX(m_originX, m_barSpacing);
    updatePriceRange();
    m_decorations->onLayoutPass();
    return int(m_visibleNodes.size());
}

void DrawingKLine::updatePriceRange()
{
    // While the user controls the vertical scale, the range is not fitted. A factor of 1 makes
    // getCenterPrice return the middle of the last visible range.
    if (m_visibleNodes.empty() || m_freeVertical || m_priceAxisDrag) {
        m_needsRange = false;
        applyVerticalScale(m_verticalScale, 1.0f);
        return;
    }
    KLineNode* highest = m_visibleNodes.front();
    KLineNode* lowest = m_visibleNodes.front();
    for (KLineNode* node : m_visibleNodes) {
        if (node->high > highest->high)
            highest = node;
        if (node->low < lowest->low)
            lowest = node;
    }
    float hi = highest->high;
    float lo = lowest->low;
    float forecastHigh = 0;
    float forecastLow = 0;
    // A forecast can widen the range, but the extremes reported to the decorations remain real
    // bars.
    if (m_tools != nullptr && m_tools->getForecastRange(forecastHigh, forecastLow)) {
        hi = std::max(hi, forecastHigh);
        lo = std::min(lo, forecastLow);
    }
    m_decorations->onPriceExtremes(highest, lowest);
    const bool rangeAnimating = getActionByTag(kRangeTag) != nullptr;
    // An unchanged low keeps the bottom still while the top moves: 100-110 growing to 100-120
    // stays anchored at 100, whereas 95-110 hangs from 110. This needs the old m_rangeLow, so it
    // comes before the range is stored, and the anchor is not switched during a tween, which would
    // make the bars jump.
    if (!rangeAnimating)
        m_verticalMode = lo == m_rangeLow ? kAnchoredBottom : kAnchoredTop;
    m_visibleHigh = hi;
    m_visibleLow = lo;
    // A plot 300 high showing 100 to 110 gets a scale of 30. Flat data uses kFlatSpan instead,
    // giving 150 and avoiding a division by zero.
    m_targetVerticalScale = m_plotSize.height / (hi == lo ? kFlatSpan : hi - lo);
    m_midPrice = (hi + lo) / 2;
    const bool moving = m_dragging || m_flinging;
    // During a drag or fling the range may change with each step, so the target scale is applied
    // directly.
    if (moving) {
        m_rangeLow = lo;
        m_rangeHigh = hi;
        applyVerticalScale(m_targetVerticalScale, m_verticalFactor);
        m_verticalMode = kAnchoredBottom;
        scaleIndicators();
        return;
    }
    // The running tween keeps its target, and this pass only places the bars at the current scale.
    // m_rangeLow and m_rangeHigh are left alone, so a later pass can still notice the new range.
    if (rangeAnimating) {
        applyVerticalScale(m_verticalScale, m_verticalFactor);
        return;
    }
    const bool sameRange = lo == m_rangeLow && hi == m_rangeHigh && sameScale(m_verticalScale, m_targetVerticalScale);
    if (sameRange || !GLView::showsFramesOf(this)) {
        // A tick inside the range: the bars stay where they are, so one
        // pass places the changed bar instead of a tween that would lay
        // every visible bar out again for each of its frames. Minimised,
        // a new range is taken at once: its tween would only cost passes.
        m_rangeLow = lo;
        m_rangeHigh = hi;
        m_needsRange = false;
        m_verticalMode = kAnchoredBottom;
        applyVerticalScale(m_targetVerticalScale, m_verticalFactor);
        scaleIndicators();
        return;
    }
    // Stored before the tween starts, because applyVerticalScale anchors the bars to these prices
    // on each of its frames.
    m_rangeLow = lo;
    m_rangeHigh = hi;
    m_needsRange = false;
    ExScaleNumber* tween = ExScaleNumber::create(kRangeSeconds, m_verticalScale, m_targetVerticalScale,
                                                 [this](float value, float) {
                                                     applyVerticalScale(value, m_verticalFactor);
                                                 });
    // The top anchor is needed only while the scale moves; afterwards the bars rest on the bottom
    // one again.
    FiniteTimeAction* settle = CallFunc::create([this]() { m_verticalMode = kAnchoredBottom; });
    if (tween == nullptr || settle == nullptr)
        return;
    Action* sequence = Sequence::createWithTwoActions(tween, settle);
    // The tag is how later passes recognise that a tween is still running.
    sequence->setTag(kRangeTag);
    runAction(sequence);
    scaleIndicators();
}

void DrawingKLine::scaleIndicators()
{
    if (m_pane == nullptr)
        return;
    for (IndicatorPane* indicator : m_pane->getIndicators())
        indicator->applyScale(m_zoom, m_candleHalfWidth);
}

void DrawingKLine::applyVerticalScale(float scale, float factor)
{
    // Factor and scale are stored first, since getCenterPrice just below already reads the factor.
    m_verticalFactor = factor;
    m_verticalScale = scale;
    const float base = getCenterPrice();
    for (KLineNode* node : m_visibleNodes) {
        // Each mode pairs a price with a height: the centre price with m_originY when free,
        // otherwise the range's high or low with that edge of the plot.
        switch (m_verticalMode) {
        case kFree:
            node->setCandleY(scale, m_originY, base);
            break;
        case kAnchoredTop:
            node->setCandleYMirrored(scale, m_plotTop, m_rangeHigh);
            break;
        default:
            node->setCandleY(scale, m_plotBottom, m_rangeLow);
            break;
        }
    }
    if (m_tools != nullptr)
        m_tools->updateToolsY(scale, m_originY, base);
    m_decorations->onVerticalLayout();
    if (m_pane != nullptr) {
        for (IndicatorPane* indicator : m_pane->getIndicators())
            indicator->computePoints(m_verticalMode, factor);
    }
    if (m_area != nullptr && (m_chartType == kLine || m_chartType == kArea))
        m_area->rebuild();
    // Must follow the loop above, because the vertex lists hold copies of the node points.
    buildCandleVertices();
}

// ---- coordinates

float DrawingKLine::getCenterPrice() const
{
    // The factor slides the centre between m_midPrice at 0 and the middle of the visible range at
    // 1. For a range of 100-120, a mid price of 108 and a factor of 0.5 the result is 109.
    return ((m_visibleLow + m_visibleHigh) / 2 - m_midPrice) * m_verticalFactor + m_midPrice;
}

Vec2 DrawingKLine::pointOfBar(float barPosition, float price) const
{
    return Vec2(barPosition * m_barSpacing + m_originX, priceToY(price));
}

float DrawingKLine::priceToY(float price) const
{
    return (price - getCenterPrice()) * m_verticalScale + m_originY;
}

float DrawingKLine::yToPrice(float y) const
{
    // Without a plot height or a scale there is nothing to divide by, and the answer is 0.
    if (m_plotSize.height <= 0 || m_verticalScale == 0)
        return 0;
    // With the target scale equal to height divided by range, this comes down to (y - m_originY) /
    // m_verticalScale plus the middle price. For height 300, range 10, target 30 and scale 15, a y
    // 30 above the origin adds 2.
    return (y - m_originY) / m_plotSize.height * (m_visibleHigh - m_visibleLow) *
               (m_targetVerticalScale / m_verticalScale) +
           (m_visibleLow + m_visibleHigh) / 2;
}

int DrawingKLine::barIndexAtX(float x, float* snappedX) const
{
    // Half a spacing is added so that the cut to int picks the nearest bar: with spacing 10 and
    // origin -95, x 12 gives 11.2, so bar 11, which snaps to x 15. The index is not limited to the
    // series.
    const int index = int((0.5f * m_barSpacing + x - m_originX) / m_barSpacing);
    if (snappedX != nullptr)
        *snappedX = float(index) * m_barSpacing + m_originX;
    return index;
}

KLineNode* DrawingKLine::nodeAtX(float x, int* extraBars) const
{
    if (extraBars != nullptr)
        *extraBars = 0;
    if (!hasNodes())
        return nullptr;
    const int index = barIndexAtX(x, nullptr);
    const int last = int(m_nodes->size()) - 1;
    KLineNode* node = (*m_nodes)[size_t(std::clamp(index, 0, last))];
    // Tells how far x lies beyond the series: with 100 bars, index 103 returns the last node and
    // 3, index -2 the first node and -2.
    if (extraBars != nullptr)
        *extraBars = index - std::clamp(index, 0, last);
    return node;
}

uint32_t DrawingKLine::timeAtX(float x) const
{
    int extra = 0;
    const KLineNode* node = nodeAtX(x, &extra);
    if (node == nullptr)
        return 0;
    // Times beyond the series are extended by whole bars: three extra bars of 5 minutes add 900
    // seconds. The signed 64-bit sum lets a negative count go back in time.
    return uint32_t(int64_t(node->time) + int64_t(m_minutesPerBar) * extra * 60);
}

int DrawingKLine::getPointStep() const
{
    // The step shrinks as the zoom grows, but stays at least 1: zoom 2.5 gives 3, zoom 5.5 gives
    // 1.
    return std::max(1, int(6 - m_zoom));
}

// ---- candle vertices

void DrawingKLine::buildCandleVertices()
{
    m_risingLines.clear();
    m_fallingLines.clear();
    m_risingTriangles.clear();
    m_fallingTriangles.clear();
    const bool bodies = m_candleHalfWidth > Quorvan::UIScale;
    for (const KLineNode* node : m_visibleNodes) {
        std::vector<Vec2>& lines = node->rising ? m_risingLines : m_fallingLines;
        lines.push_back(node->points[KLineNode::WickTop]);
        lines.push_back(node->points[KLineNode::WickBottom]);
        if (!bodies)
            continue;
        std::vector<Vec2>& triangles = node->rising ? m_risingTriangles : m_fallingTriangles;
        const Vec2* p = node->points;
        // Two triangles share the diagonal from p[0] to p[2], so the four corners must follow each
        // other around the body.
        triangles.insert(triangles.end(), {p[0], p[1], p[2], p[0], p[2], p[3]});
    }
}
