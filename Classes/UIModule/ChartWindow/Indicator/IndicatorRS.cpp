#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLines = 2;

} // namespace

IndicatorRS::IndicatorRS() : CalculatedIndicator(kLines)
{
    // The first bar that widens the range, and the parameter text's cycle.
    m_cycle = 14;
}

int IndicatorRS::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorRS::initSetting"))
        return 0;
    const int first = clampCycle(0, 2, 100);
    const int second = clampCycle(1, 2, 100);
    m_calculator.setCycles(first, second);
    m_firstPointIndex = std::min(first, second);
    m_prefixes = {"RS(" + std::to_string(first) + "):", "RS(" + std::to_string(second) + "):"};
    colourValueLabels(kLines);
    return applySettings(getName() + lineCyclesText(kLines), true);
}

void IndicatorRS::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(), m_cycle, true);
    applyRange(span.high, span.low, false);
}

void IndicatorRS::updateValueLabels(KLineNode* node)
{
    showLineValues(node, m_prefixes);
}
