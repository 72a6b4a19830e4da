/*
 * Runs the long-short line and its average on one clamped cycle, shared by pane and calculator,
 * and scales the pane to the visible values of the long-short line.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKX.h"

IndicatorDKX::IndicatorDKX() : CalculatedIndicator(2)
{
    m_cycle = 10;
}

int IndicatorDKX::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorDKX::initSetting"))
        return 0;
    // The calculator is handed m_cycle, so the pane's cycle has to be set first.
    setCycle(clampCycle(0, 10, 300));
    m_calculator.setCycle(m_cycle);
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorDKX::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    // DKXMA has no say in the span.
    const VisibleValueSpan span =
        findVisibleValueSpan(*m_visibleNodes, {&m_calculator.getLine(DKXCalculator::DKX)}, m_cycle, true);
    applyRange(span.high, span.low, false);
}

void IndicatorDKX::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"DKX:", "DKXMA:"});
}
