/*
 * Sets up and scales a single-line indicator drawn around zero, with a level line at equal
 * distance above and below. Settings fix the period and level, computeScale fits a symmetric range
 * to the visible values, and both paths end in placeLevelLines.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCCI.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>
#include <cmath>
#include <string>

IndicatorCCI::IndicatorCCI() : CalculatedIndicator(1)
{
    m_cycle = 14;
    setLevelColours(kUpperLevelColour, kLowerLevelColour);
}

int IndicatorCCI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorCCI::initSetting"))
        return 0;
    setCycle(clampCycle(0, 2, 3650));
    m_level = clampCycle(1, 2, 3650);
    m_calculator.setPeriod(m_cycle);
    colourValueLabels(1);
    // Label 0 is the lower level and label 1 the upper.
    updateInfo(0, ("-" + std::to_string(m_level)).c_str());
    updateInfo(1, std::to_string(m_level).c_str());
    const int count = applySettings(getName() + getParamText(), false);
    // A new level moves its lines at once, not at the next scroll.
    placeLevelLines();
    return count;
}

void IndicatorCCI::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(), m_cycle, true);
    float m = float(std::max(std::fabs(span.high), std::fabs(span.low)));
    // Keeps a line of zeros at mid-height; a range of 0 to 0 would put it on the bottom margin.
    if (m == 0)
        m = 1;
    setRange(m, -m);
    placeLevelLines();
}

void IndicatorCCI::placeLevelLines()
{
    const double bottom = double(m_bottomMargin);
    const double half = double(m_drawHeight) * 0.5;
    // With a range of ±220, a draw height of 110 and a margin of 18, level 100 is 25 pixels from
    // the middle, at 48 and 98.
    const double level = double(m_level) * m_pixelsPerUnit;
    // The labels sit on the lines whatever the range.
    placeLevels(float(std::trunc(bottom + half - level)), float(std::trunc(level + bottom + half)));
}

void IndicatorCCI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"CCI:"});
}
