/*
 * Draws three smoothed averages governed by four cycle settings.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSMMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

IndicatorSMMA::IndicatorSMMA() : CalculatorOverlay(INDICATOR_SMMA, {1, 300, 4, 1, 1, 3})
{
    m_cycle = 13;
}

void IndicatorSMMA::applyCycles()
{
    // The calculator needs the fourth cycle too, although it has no line of its own.
    calculator().setCycles({m_cycles[0], m_cycles[1], m_cycles[2], m_cycles[3]});
}

std::string IndicatorSMMA::labelPrefix(size_t line) const
{
    static const char* const kPrefixes[] = {"JAW:", "TEETH:", "LIPS:"};
    // line must be 0 to 2.
    return kPrefixes[line];
}
