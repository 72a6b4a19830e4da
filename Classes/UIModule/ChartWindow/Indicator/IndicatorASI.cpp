/*
 * Connects the swing calculator to its pane: clamped cycles go in, and the scale and the cursor
 * labels come out of its lines.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorASI.h"

IndicatorASI::IndicatorASI() : CalculatedIndicator(2)
{
    m_cycle = 26;
}

int IndicatorASI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorASI::initSetting"))
        return 0;
    setCycle(clampCycle(0, 5, 300));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 300));
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorASI::computeScale(float barZoom, float halfWidth)
{
    // Only the ASI line sets the range; the average is drawn on it without being measured.
    if (keepScaleArguments(barZoom, halfWidth))
        applySymmetricRange({&m_calculator.getLine(ASICalculator::ASI)});
}

void IndicatorASI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"ASI:", "ASIMA:"});
}
