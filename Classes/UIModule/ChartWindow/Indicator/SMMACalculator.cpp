/*
 * Computes three smoothed close averages per bar directly from the prices, carrying nothing over
 * from earlier bars.
 */
#include "Classes/UIModule/ChartWindow/Indicator/SMMACalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/PriceSum.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

void SMMACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (int line = JAW; line <= LIPS; ++line) {
        const int cycle = m_cycles[size_t(line)];
        // A line's shift is the next line's cycle, so four numbers serve three lines.
        const int shift = m_cycles[size_t(line) + 1];
        float value = 0;
        if (index > 0 && cycle >= 1 && index >= cycle - 1) {
            const float sum = float(priceSum(bars, index, cycle, &KLineNode::close));
            const float shifted = bars[size_t(std::max(index - shift, 0))]->close;
            // A sum of 20 over cycle 4 with a shifted close of 6 gives (20 - 5 + 6) / 4 = 5.25.
            value = (sum - sum / float(cycle) + shifted) / float(cycle);
        }
        setValue(line, index, value);
    }
}
