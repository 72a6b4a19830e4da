/*
 * Shows three lines on a fixed range together with two level lines. initSetting clamps cycles and
 * levels and writes the level texts, and placeLevelsAfterLayout turns the same percentages into
 * heights.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"

#include <string>

namespace {

constexpr int kLines = 3;

}  // namespace

IndicatorRSI::IndicatorRSI() : CalculatedIndicator(kLines)
{
    // The parameter text's cycle.
    m_cycle = 14;
    m_maxValue = 100;
    m_minValue = 0;
    setLevelColours(kUpperLevelColour, kLowerLevelColour);
}

int IndicatorRSI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorRSI::initSetting"))
        return 0;
    int cycles[kLines];
    for (int i = 0; i < kLines; ++i)
        cycles[i] = clampCycle(i, 2, 100);
    // Settings entries 3 and 4 carry percentages rather than cycles, which is why the loop above
    // stops at kLines.
    m_upperLevel = clampCycle(3, 1, 99);
    m_lowerLevel = clampCycle(4, 1, 99);
    m_calculator.setCycles(cycles[0], cycles[1], cycles[2]);
    colourValueLabels(kLines);
    updateInfo(0, (std::to_string(m_lowerLevel) + "%").c_str());
    updateInfo(1, (std::to_string(m_upperLevel) + "%").c_str());
    return applySettings(getName() + lineCyclesText(kLines), true);
}

void IndicatorRSI::placeLevelsAfterLayout()
{
    // As the range is 0 to 100, a percentage is also a share of the height: level 30 with height
    // 200 and margin 10 gives 70.
    placeLevels(float(m_lowerLevel) * 0.01f * m_drawHeight + m_bottomMargin,
                float(m_upperLevel) * 0.01f * m_drawHeight + m_bottomMargin);
}

void IndicatorRSI::computeScale(float barZoom, float halfWidth)
{
    if (keepScaleArguments(barZoom, halfWidth))
        setRange(100, 0);
}

void IndicatorRSI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, cyclePrefixes(kLines));
}
