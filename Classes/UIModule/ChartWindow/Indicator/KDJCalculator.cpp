/*
 * Computes the three lines bar by bar, each bar building on the K and D stored for the bar before
 * it. Bars must therefore be computed in rising order, and a change to an early bar carries into
 * the later ones.
 */
#include "Classes/UIModule/ChartWindow/Indicator/KDJCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

namespace {

// The weight of the previous value in a smoothing over m bars: m - 1,
// within 1 and m.
int previousWeight(int m)
{
    return std::clamp(m - 1, std::min(1, m), std::max(1, m));
}

}  // namespace

KDJCalculator::KDJCalculator() : IndicatorCalculator(3) {}

void KDJCalculator::setCycles(int window, int kSmoothing, int dSmoothing)
{
    m_window = std::max(1, window);
    m_kSmoothing = std::max(1, kSmoothing);
    m_dSmoothing = std::max(1, dSmoothing);
}

void KDJCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    // With a window of 9, bars 0 to 8 hold the start value, and bar 9 is the first to be smoothed,
    // from 50.
    if (index < m_window || index == 0) {
        for (int line = 0; line < 3; ++line)
            setValue(line, index, kStart);
        return;
    }
    double high = -21474836;
    double low = 214748364;
    for (int i = index - m_window + 1; i <= index; ++i) {
        high = std::max(high, double(bars[size_t(i)]->high));
        low = std::min(low, double(bars[size_t(i)]->low));
    }
    // A flat window would divide by zero, so its range is taken as 1.
    const double range = high - low == 0 ? 1 : high - low;
    const float previousK = getValue(K, index - 1);
    const float previousD = getValue(D, index - 1);
    const double position = (double(bars[size_t(index)]->close) - low) / range * 100;
    // A close of 18 between 10 and 20 has position 80; with a previous K of 50 and a smoothing of
    // 3, K is (80 + 2 × 50) / 3 = 60.
    const float k =
        std::clamp(float((position + previousWeight(m_kSmoothing) * double(previousK)) / m_kSmoothing), 0.0f, 100.0f);
    const float d =
        std::clamp((float(previousWeight(m_dSmoothing)) * previousD + k) / float(m_dSmoothing), 0.0f, 100.0f);
    setValue(K, index, k);
    setValue(D, index, d);
    setValue(J, index, 3 * k - 2 * d);
}
