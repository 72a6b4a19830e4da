/*
 * Prepares an on-balance volume pane: the line cycles are clamped, then handed to the calculator
 * and shown in the title.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorABV.h"

IndicatorABV::IndicatorABV() : OnBalancePane({"OBV", "ABV1", "ABV2"}, false) {}

int IndicatorABV::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorABV::initSetting"))
        return 0;
    for (int line = 1; line < 3; ++line)
        clampCycle(line, 1, 300);
    setCycle(clampCycle(0, 1, 1));
    m_calculator.setPeriods(m_lineSettings[2].day, m_lineSettings[1].day);
    colourValueLabels(3);
    return applySettings(getName() + getParamText(), true);
}

std::string IndicatorABV::getParamText() const
{
    if (m_lineSettings.size() < 3)
        return "";
    return "(" + std::to_string(m_lineSettings[2].day) + "," + std::to_string(m_lineSettings[1].day) + ")";
}
