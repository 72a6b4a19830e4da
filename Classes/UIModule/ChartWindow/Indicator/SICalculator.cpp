/*
 * Computes a swing value for each bar from the parts swingPartsOf derives from it and the bar
 * before.
 */
#include "Classes/UIModule/ChartWindow/Indicator/SICalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/SwingParts.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

SICalculator::SICalculator() : IndicatorCalculator(1) {}

void SICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    if (index < 1) {
        setValue(0, index, 0);
        return;
    }
    const SwingParts s = swingPartsOf(*bars[size_t(index)], *bars[size_t(index - 1)]);
    float r = s.c + s.d * 0.25f;
    // Both tests are strict, so a tie between a and b keeps the first form of r. With a = 2, b =
    // 4, c = 1 and d = 4, r is 1 + 4 + 1 = 6.
    if (s.b > s.c && s.b > s.a)
        r = float(double(s.a) * 0.5 + double(s.b) + double(s.d) * 0.25);
    if (s.a > s.b && s.a > s.c)
        r = float(double(s.b) * 0.5 + double(s.a) + double(s.d) * 0.25);
    if (r == 0)
        r = 1;
    setValue(0, index, s.x * 16 * std::max(s.a, s.b) / r);
}
