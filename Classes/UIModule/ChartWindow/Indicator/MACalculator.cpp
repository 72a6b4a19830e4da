/*
 * Averages a chosen price per line over that line's own cycle. Each bar is summed afresh from the
 * bars, so no result depends on an earlier one.
 */
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/PriceSum.h"

void MACalculator::setCycles(const std::vector<int>& cycles)
{
    // Surplus cycles are ignored, and lines without a new one keep theirs.
    for (size_t line = 0; line < m_cycles.size() && line < cycles.size(); ++line)
        m_cycles[line] = cycles[line] > 0 ? cycles[line] : 1;
}

void MACalculator::setPrices(const std::vector<float KLineNode::*>& prices)
{
    for (size_t line = 0; line < m_prices.size() && line < prices.size(); ++line)
        m_prices[line] = prices[line];
}

void MACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (size_t line = 0; line < m_cycles.size(); ++line) {
        const int cycle = m_cycles[line];
        float value = 0;
        // A cycle of 5 gets its first mean at index 4, from bars 0 to 4.
        if (index > 0 && index >= cycle - 1)
            value = float(priceSum(bars, index, cycle, m_prices[line]) / double(cycle));
        setValue(int(line), index, value);
    }
}
