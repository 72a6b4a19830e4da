/*
 * Hands three clamped cycles to the calculator, takes the longer of the first two as the pane's
 * cycle and scales the pane to the visible difference line, leaving AMA out of the span.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMA.h"

#include <algorithm>

IndicatorDMA::IndicatorDMA() : CalculatedIndicator(2)
{
    m_cycle = 12;
}

int IndicatorDMA::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorDMA::initSetting"))
        return 0;
    const int first = clampCycle(0, 1, 300);
    const int second = clampCycle(1, 1, 300);
    m_calculator.setCycles(first, second, clampCycle(2, 1, 300));
    // With the cycles 12 and 50 the pane's cycle is 50, since the longer average needs that many
    // bars.
    setCycle(std::max(first, second));
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorDMA::computeScale(float barZoom, float halfWidth)
{
    // With no bars computed no range is applied.
    if (!keepScaleArguments(barZoom, halfWidth) || m_calculator.getBarCount() == 0)
        return;
    const VisibleValueSpan span =
        findVisibleValueSpan(*m_visibleNodes, {&m_calculator.getLine(DMACalculator::DMA)}, m_cycle, true);
    // The middle label reads the value at the middle of the pane.
    applyRange(span.high, span.low, true);
}

void IndicatorDMA::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"DMA:", "AMA:"});
}
