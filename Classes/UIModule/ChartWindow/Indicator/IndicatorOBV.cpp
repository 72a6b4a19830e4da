/*
 * Sets up a one-line on-balance pane and applies its settings.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOBV.h"

IndicatorOBV::IndicatorOBV() : OnBalancePane({"OBV"}, true) {}

int IndicatorOBV::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorOBV::initSetting"))
        return 0;
    // Equal limits turn any stored cycle into 1.
    setCycle(clampCycle(0, 1, 1));
    colourValueLabels(1);
    return applySettings(getName(), true);
}
