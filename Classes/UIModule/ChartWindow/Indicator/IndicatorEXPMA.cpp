/*
 * Passes the overlay's cycles to the calculator and keeps a point only if its line is switched on
 * and the point lies above y = 0.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorEXPMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

IndicatorEXPMA::IndicatorEXPMA()
    : CalculatorOverlay(INDICATOR_EXPMA, {0, 300, 4, 4, 4, 4}, new EXPMACalculator(EXPMACalculator::kMaxLines))
{
}

void IndicatorEXPMA::applyCycles()
{
    calculator().setCycles(m_cycles);
}

bool IndicatorEXPMA::keepsPoint(size_t line, int, float y) const
{
    return m_cycles[line] != 0 && y > 0;
}

std::string IndicatorEXPMA::labelPrefix(size_t line) const
{
    return "MA" + std::to_string(line + 1) + ":";
}
