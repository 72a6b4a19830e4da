/*
 * Shows the index and the close on one scale: the clamped cycles feed the calculator, and the
 * visible closes then set the range.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBBI.h"

#include <algorithm>

IndicatorBBI::IndicatorBBI() : CalculatedIndicator(2)
{
    m_cycle = 24;
}

int IndicatorBBI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorBBI::initSetting"))
        return 0;
    std::array<int, 4> cycles{};
    for (int line = 0; line < 4; ++line)
        cycles[size_t(line)] = clampCycle(line, 1, 300);
    setCycle(cycles[0]);
    m_calculator.setCycles(cycles);
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorBBI::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    // The closes set the range, so the index and the price share one scale.
    const VisibleValueSpan span =
        findVisibleValueSpan(*m_visibleNodes, {&m_calculator.getLine(BBICalculator::CLOSE)}, m_cycle, false);
    // The list is not empty here, as keepScaleArguments returned true. When the first visible bar
    // lies before the cycle or beyond the calculated bars, the range is widened to take in 0:
    // closes from 40 to 50 then give 0 to 50.
    const KLineNode* first = m_visibleNodes->front();
    if (first->index >= m_cycle && first->index < m_calculator.getBarCount())
        applyRange(span.high, span.low, false);
    else
        applyRange(std::max(0.0, span.high), std::min(0.0, span.low), false);
}

void IndicatorBBI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"BBI:", "CLOSE:"});
}
