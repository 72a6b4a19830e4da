#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMMV.h"

IndicatorMMV::IndicatorMMV() : CalculatedIndicator(1)
{
    m_cycle = 55;
}

int IndicatorMMV::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorMMV::initSetting"))
        return 0;
    setCycle(clampCycle(0, 2, 300));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 99));
    clampCycle(2, 1, 99);
    colourValueLabels(1);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorMMV::computePoints(int mode, float progress)
{
    if (hasVisibleNodes() && progress <= 1)
        CalculatedIndicator::computePoints(mode, progress);
}

void IndicatorMMV::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"MMV:"});
    // An overlay never shows its title.
    m_titleLabel->setVisible(false);
}
