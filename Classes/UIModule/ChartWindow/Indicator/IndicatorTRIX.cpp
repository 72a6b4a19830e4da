/*
 * Feeds the cycles of two line settings to the TRIX calculator and puts its two result lines on
 * the pane's scale and value labels.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTRIX.h"

IndicatorTRIX::IndicatorTRIX() : CalculatedIndicator(2)
{
    m_cycle = 12;
}

int IndicatorTRIX::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorTRIX::initSetting"))
        return 0;
    // The first line's cycle is set before setCycles, which is passed m_cycle together with the
    // second line's.
    setCycle(clampCycle(0, 1, 300));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 300));
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorTRIX::computeScale(float barZoom, float halfWidth)
{
    if (keepScaleArguments(barZoom, halfWidth))
        applySymmetricRange(valueLines());
}

void IndicatorTRIX::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"TRIX:", "TRIXMA:"});
}
