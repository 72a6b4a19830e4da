/*
 * Shows two relative-strength lines in a sub-pane whose range follows the extremes of the visible
 * values.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

namespace {

constexpr int kLines = 2;

}  // namespace

IndicatorRS::IndicatorRS() : CalculatedIndicator(kLines)
{
    // The first bar that widens the range, and the parameter text's cycle.
    m_cycle = 14;
}

int IndicatorRS::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorRS::initSetting"))
        return 0;
    // These cycles go to the calculator but not to setCycle, so they do not move the bar threshold
    // that computeScale takes from m_cycle.
    m_calculator.setCycles(clampCycle(0, 2, 100), clampCycle(1, 2, 100));
    colourValueLabels(kLines);
    return applySettings(getName() + lineCyclesText(kLines), true);
}

void IndicatorRS::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(), m_cycle, true);
    // The extremes are passed as found, without being made symmetric about 0.
    applyRange(span.high, span.low, false);
}

void IndicatorRS::updateValueLabels(KLineNode* node)
{
    showLineValues(node, cyclePrefixes(kLines));
}
