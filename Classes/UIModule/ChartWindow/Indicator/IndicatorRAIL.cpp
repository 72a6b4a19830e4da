/*
 * Averages three prices over one shared cycle to draw three lines.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRAIL.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

IndicatorRAIL::IndicatorRAIL() : CalculatorOverlay(INDICATOR_RAIL, {1, 300, 1, 1, 1, 3}, new MACalculator(3))
{
    m_cycle = 28;
    // This order fixes the line numbers, and kPrefixes must follow it.
    calculator().setPrices({&KLineNode::close, &KLineNode::high, &KLineNode::low});
}

void IndicatorRAIL::applyCycles()
{
    const int n = m_cycles.front();
    calculator().setCycles({n, n, n});
}

std::string IndicatorRAIL::labelPrefix(size_t line) const
{
    static const char* const kPrefixes[] = {"MA_CLOSE:", "MA_HIGH:", "MA_LOW:"};
    return kPrefixes[line];
}
