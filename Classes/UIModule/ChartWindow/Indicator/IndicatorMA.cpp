#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

namespace {

constexpr int kLines = 3;

}  // namespace

IndicatorMA::IndicatorMA() : IndicatorMA(new MACalculator(kLines)) {}

IndicatorMA::IndicatorMA(MACalculator* averages)
    : AverageOverlay(INDICATOR_MA, {1, 3650, 3, 3, 3, 3}, std::unique_ptr<IndicatorCalculator>(averages)), m_averages(averages)
{
}

void IndicatorMA::applyCycles()
{
    m_averages->setCycles(m_cycles);
}

bool IndicatorMA::keepsPoint(size_t line, int index, float) const
{
    return index > m_cycles[line];
}

std::string IndicatorMA::labelPrefix(size_t line) const
{
    return "MA" + std::to_string(m_cycles[line]) + ":";
}
