/*
 * Shows a single swing-index line in a sub-pane, with a symmetric range that is applied only when
 * keepScaleArguments accepts the arguments.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSI.h"

IndicatorSI::IndicatorSI() : CalculatedIndicator(1)
{
    m_cycle = 1;
}

int IndicatorSI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorSI::initSetting"))
        return 0;
    // Equal limits force the cycle to 1, whatever was stored.
    setCycle(clampCycle(0, 1, 1));
    colourValueLabels(1);
    return applySettings(getName(), true);
}

void IndicatorSI::computeScale(float barZoom, float halfWidth)
{
    if (keepScaleArguments(barZoom, halfWidth))
        applySymmetricRange(valueLines());
}

void IndicatorSI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"SI:"});
}
