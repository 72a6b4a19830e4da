#include "Classes/UIModule/ChartWindow/Indicator/IndicatorEXPMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/EXPMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

IndicatorEXPMA::IndicatorEXPMA() : IndicatorEXPMA(new EXPMACalculator(EXPMACalculator::kMaxLines)) {}

IndicatorEXPMA::IndicatorEXPMA(EXPMACalculator* averages)
    : AverageOverlay(INDICATOR_EXPMA, {0, 300, 4, 4, 4, 4}, std::unique_ptr<IndicatorCalculator>(averages)), m_averages(averages)
{
}

void IndicatorEXPMA::applyCycles()
{
    m_averages->setCycles(m_cycles);
}

bool IndicatorEXPMA::keepsPoint(size_t line, int, float y) const
{
    return m_cycles[line] != 0 && y > 0;
}

std::string IndicatorEXPMA::labelPrefix(size_t line) const
{
    return "MA" + std::to_string(line + 1) + ":";
}
