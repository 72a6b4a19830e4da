/*
 * Blends each bar's prices, weights them by recency and averages the resulting line once more.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DKXCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

DKXCalculator::DKXCalculator() : IndicatorCalculator(2) {}

void DKXCalculator::setCycle(int cycle)
{
    m_cycle = std::max(1, cycle);
}

void DKXCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    float dkx = 0;
    if (index >= kWindow) {
        float sum = 0;
        for (int weight = 1; weight <= kWindow; ++weight) {
            // At index 20 this runs from bar 0 to bar 19; the bar itself is left out.
            const KLineNode& bar = *bars[size_t(index - kWindow - 1 + weight)];
            sum += float(weight) * ((3 * bar.close + bar.low + bar.open + bar.high) / 6);
        }
        // 210 is the sum of the weights 1 to 20.
        dkx = sum / 210;
    }
    setValue(DKX, index, dkx);
    setValue(DKXMA, index, index >= m_cycle - 1 ? averageOf(DKX, index, m_cycle) : 0);
}
