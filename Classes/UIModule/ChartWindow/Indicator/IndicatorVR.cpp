/*
 * Shows one calculated line with two level lines that sit on the same value scale. initSetting
 * passes the period to the calculator and keeps the levels, computeScale takes the range from the
 * values on screen, and computePoints places the line and then the levels within that range. The
 * levels do not widen the range, so they can lie outside the values shown.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorVR.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr Color4F kLevelColour(0.4f, 0.4f, 0.4f, 0.8f);

}  // namespace

IndicatorVR::IndicatorVR() : CalculatedIndicator(1)
{
    m_cycle = 26;
    setLevelColours(kLevelColour, kLevelColour);
}

int IndicatorVR::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorVR::initSetting"))
        return 0;
    setCycle(clampCycle(0, 1, 300));
    m_lowerLevel = clampCycle(1, 1, 150);
    // The two ranges meet at 150, so the lower level can never exceed the upper one.
    m_upperLevel = clampCycle(2, 150, 300);
    // The calculator gets the period before applySettings runs, so values computed from there on
    // use the new one.
    m_calculator.setPeriod(m_cycle);
    colourValueLabels(1);
    updateInfo(0, (std::to_string(m_lowerLevel) + "%").c_str());
    updateInfo(1, (std::to_string(m_upperLevel) + "%").c_str());
    return applySettings(getName() + lineCyclesText(1), true);
}

void IndicatorVR::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(), m_cycle, false);
    const KLineNode* first = m_visibleNodes->front();
    // The first visible bar counts only if its index has reached the cycle and the calculator
    // holds a value for it: with a cycle of 26, bar 10 does not count.
    const bool firstCounts = first->index >= m_cycle && first->index < m_calculator.getBarCount();
    // Without the first bar on screen the smallest value starts from 0.
    const double largest = span.any ? std::max(std::fabs(span.high), std::fabs(span.low)) : 0;
    // With a lowest value of 40, the range starts at 40 if the first bar counts and at 0 if not; a
    // negative low is kept in both cases.
    const double smallest = firstCounts ? span.low : std::min(0.0, span.low);
    setRange(largest, smallest);
}

void IndicatorVR::computePoints(int mode, float progress)
{
    makePoints(mode, progress, valueLines(), m_points, m_cycle, true);
    if (!hasVisibleNodes())
        return;
    // Height is the distance from the smallest value times the scale, plus the margin: level 100
    // with a minimum of 40, 0.5 pixels per unit and a margin of 10 lies at 40.
    placeLevels(float((m_lowerLevel - m_minValue) * m_shownPixelsPerUnit + double(m_bottomMargin)),
                float((m_upperLevel - m_minValue) * m_shownPixelsPerUnit + double(m_bottomMargin)));
}

void IndicatorVR::formatValue(float y)
{
    // The argument only places the box; the text comes from the stored cursor point.
    m_valueBox->setPositionY(y);
    m_valueBoxLabel->setString(formatIndicatorValue("", valueAtY(m_cursorPoint.y)));
}

void IndicatorVR::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"VR:"});
}
