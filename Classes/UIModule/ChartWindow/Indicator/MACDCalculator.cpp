/*
 * Advances two averages of the close by one step per bar and derives the other lines from them.
 * The averages and the signal are stored as lines of their own because the next bar starts from
 * them, so bars must be computed in rising order.
 */
#include "Classes/UIModule/ChartWindow/Indicator/MACDCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

namespace {

// A previous value of 10, an x of 12 and a cycle of 3 give 5 + 6 = 11. A cycle of 1 gives x
// itself.
float exponentialStep(float previous, float x, int cycle)
{
    return previous * float(cycle - 1) / float(cycle + 1) + 2 * x / float(cycle + 1);
}

}  // namespace

void MACDCalculator::setCycles(int shortCycle, int longCycle, int signalCycle)
{
    m_short = std::max(shortCycle, 1);
    m_long = std::max(longCycle, 1);
    m_signal = std::max(signalCycle, 1);
}

void MACDCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    if (index == 0) {
        // getLineCount also covers the lines a derived class adds.
        for (int line = 0; line < getLineCount(); ++line)
            setValue(line, 0, 0.0f);
        return;
    }
    const float close = bars[size_t(index)]->close;
    // The second bar starts from the first close, because the stored averages of bar 0 are 0 and
    // would pull the lines down.
    float shortBefore = bars[0]->close;
    float longBefore = shortBefore;
    float deaBefore = 0;
    if (index >= 2) {
        shortBefore = getValue(kShortEMA, index - 1);
        longBefore = getValue(kLongEMA, index - 1);
        deaBefore = getValue(kDea, index - 1);
    }
    const float shortEma = exponentialStep(shortBefore, close, m_short);
    const float longEma = exponentialStep(longBefore, close, m_long);
    const float diff = shortEma - longEma;
    const float dea = exponentialStep(deaBefore, diff, m_signal);
    setValue(kShortEMA, index, shortEma);
    setValue(kLongEMA, index, longEma);
    setValue(kDiff, index, diff);
    setValue(kDea, index, dea);
    setValue(kMacd, index, 2 * (diff - dea));
}
