/*
 * Computes three band lines a bar from the closes in its window; each bar is worked out afresh,
 * without values of earlier bars.
 */
#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/PriceSum.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cmath>

void BOLLCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    const int n = m_cycle;
    float upper = 0;
    float middle = 0;
    float lower = 0;
    // With n = 20 the first bands are at bar 21, over bars 2 to 21.
    if (index > n) {
        const float average = float(priceSum(bars, index, n, &KLineNode::close) / double(n));
        double squares = 0;
        for (int i = index - n + 1; i <= index; ++i) {
            const double distance = double(bars[size_t(i)]->close - average);
            squares += distance * distance;
        }
        // Divides by n: closes 1 and 3 give average 2, deviation 1 and bands at 4 and 0.
        const float deviation = std::sqrt(float(squares / double(n)));
        middle = average;
        upper = average + 2 * deviation;
        lower = average - 2 * deviation;
    }
    setValue(UPPER, index, upper);
    setValue(MIDDLE, index, middle);
    setValue(LOWER, index, lower);
}
