/*
 * Shows a rate of change and its average in a sub-pane centred on zero. initSetting clamps both
 * cycles before the calculator takes them, and computeScale sizes the range from the visible rate
 * values.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorROC.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>
#include <cmath>

IndicatorROC::IndicatorROC() : CalculatedIndicator(2)
{
    m_cycle = 12;
}

int IndicatorROC::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorROC::initSetting"))
        return 0;
    setCycle(clampCycle(0, 1, 100));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 50));
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorROC::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    // The largest change either way, on the rate line alone.
    const VisibleValueSpan span =
        findVisibleValueSpan(*m_visibleNodes, {&m_calculator.getLine(ROCCalculator::ROC)}, m_cycle, true);
    // A span from -2 to 5 gives m = 5, so the range runs from 5 to -5 and zero stays in the
    // middle.
    const double m = std::max(std::fabs(span.high), std::fabs(span.low));
    applyRange(m, -m, false);
    updateInfo(1, "0");
}

void IndicatorROC::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"ROC:", "ROCMA:"});
}
