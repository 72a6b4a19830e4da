/*
 * Gives each line the mean of three close averages taken over one, two and four times its cycle.
 */
#include "Classes/UIModule/ChartWindow/Indicator/PBXCalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/CloseAverage.h"

#include <algorithm>

void PBXCalculator::setCycles(const std::vector<int>& cycles)
{
    // A shorter list replaces only the leading cycles, and surplus entries are ignored, so the
    // count of lines stays fixed.
    std::copy_n(cycles.begin(), std::min(cycles.size(), m_cycles.size()), m_cycles.begin());
}

void PBXCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (size_t line = 0; line < m_cycles.size(); ++line) {
        const int n = m_cycles[line];
        float single = 0;
        float twice = 0;
        float fourTimes = 0;
        float value = 0;
        // One average that is not available leaves the line at 0.
        if (closeAverage(bars, index, n, single) && closeAverage(bars, index, 2 * n, twice) &&
            closeAverage(bars, index, 4 * n, fourTimes))
            value = (single + twice + fourTimes) / 3;
        setValue(int(line), index, value);
    }
}
