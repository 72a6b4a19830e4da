/*
 * Sums upward moves, downward moves and true range over a window, then derives the trend strength
 * from the two resulting lines. The later lines read stored values of earlier bars, so bars must
 * be computed in ascending order.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DMICalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <cmath>

DMICalculator::DMICalculator() : IndicatorCalculator(4) {}

void DMICalculator::setCycles(int directional, int average)
{
    m_directional = std::max(1, directional);
    m_average = std::max(1, average);
}

void DMICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    const int n = m_directional;
    // Starting at 1 keeps the range, and later the sum of PDI and MDI, above 0 as divisors.
    float up = 1;
    float down = 1;
    float range = 1;
    // A window that starts at the first bar has no bar before it to
    // compare with and adds nothing.
    if (index - n + 1 > 0) {
        for (int i = index - n + 1; i <= index; ++i) {
            const KLineNode& bar = *bars[size_t(i)];
            const KLineNode& before = *bars[size_t(i - 1)];
            range += std::max(
                {std::fabs(bar.high - bar.low), std::fabs(bar.high - before.close), std::fabs(bar.low - before.close)});
            // Just the larger move counts: a high from 10 to 12 and a low from 9 to 8 give rise 2
            // and fall 1, so up grows by 2 and down stays.
            const float rise = bar.high - before.high;
            const float fall = before.low - bar.low;
            if (rise > 0 && rise > fall)
                up += rise;
            if (fall > 0 && fall > rise)
                down += fall;
        }
    }
    const bool directional = index >= n - 1;
    setValue(PDI, index, directional ? up * 100 / range : 1.0f);
    setValue(MDI, index, directional ? down * 100 / range : 1.0f);

    const int m = m_average;
    if (index < m - 1) {
        setValue(ADX, index, 0);
        setValue(ADXR, index, 0);
        return;
    }
    float sum = 0;
    for (int i = index - m + 1; i <= index; ++i) {
        const float pdi = getValue(PDI, i);
        const float mdi = getValue(MDI, i);
        // PDI 30 and MDI 10 give 20 / 40 x 100 = 50.
        sum += std::fabs(mdi - pdi) / (mdi + pdi) * 100;
    }
    const float adx = sum / float(m);
    setValue(ADX, index, adx);
    // Where no bar lies M back, 0 stands in, so ADXR is half of ADX.
    const double before = index - m >= 0 ? double(getValue(ADX, index - m)) : 0.0;
    setValue(ADXR, index, float((double(adx) + before) * 0.5));
}
