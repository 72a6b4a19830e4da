/*
 * Splits the volume of each bar's window by whether the close rose and stores the ratio, summing
 * the window afresh for every bar.
 */
#include "Classes/UIModule/ChartWindow/Indicator/VRCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <cstdint>

VRCalculator::VRCalculator() : IndicatorCalculator(1) {}

void VRCalculator::setPeriod(int period)
{
    m_period = std::max(1, period);
}

void VRCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    const int first = index - m_period + 1;
    // The oldest bar also needs a predecessor: with a period of 26, bar 26 is the first with a
    // value.
    if (first <= 0) {
        setValue(0, index, 0);
        return;
    }
    uint64_t rising = 0;
    uint64_t other = 0;
    for (int i = first; i <= index; ++i) {
        const KLineNode& bar = *bars[size_t(i)];
        // An unchanged close counts with the falling ones.
        if (bar.close > bars[size_t(i - 1)]->close)
            rising += bar.volume;
        else
            other += bar.volume;
    }
    setValue(0, index, float(rising) / float(other == 0 ? 1 : other) * 100);
}
