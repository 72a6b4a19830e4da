/*
 * Supplies the cycle-dependent parts of a three-line moving-average overlay: the calculator's
 * cycles, the first bar drawn and the label text.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

namespace {

constexpr int kLines = 3;

}  // namespace

IndicatorMA::IndicatorMA() : CalculatorOverlay(INDICATOR_MA, {1, 3650, 3, 3, 3, 3}, new MACalculator(kLines)) {}

void IndicatorMA::applyCycles()
{
    calculator().setCycles(m_cycles);
}

bool IndicatorMA::keepsPoint(size_t line, int index, float) const
{
    // Strictly above: with cycle 5 the first kept index is 6.
    return index > m_cycles[line];
}

std::string IndicatorMA::labelPrefix(size_t line) const
{
    return "MA" + std::to_string(m_cycles[line]) + ":";
}
