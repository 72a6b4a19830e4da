/*
 * Measures how far a bar's typical price lies from the average of earlier closes. Each bar's
 * average is stored on a line that later bars read back, so bars must be computed in ascending
 * order.
 */
#include "Classes/UIModule/ChartWindow/Indicator/CCICalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <cmath>

CCICalculator::CCICalculator() : IndicatorCalculator(2) {}

void CCICalculator::setPeriod(int period)
{
    m_period = std::max(1, period);
}

void CCICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    const KLineNode& bar = *bars[size_t(index)];
    const float typical = (bar.close + bar.high + bar.low) / 3;
    float average = 0;
    float deviation = 1;
    if (index >= m_period) {
        float closes = 0;
        float distances = 0;
        for (int k = index - m_period; k < index; ++k) {
            closes += bars[size_t(k)]->close;
            distances += std::fabs(getValue(AVERAGE, k) - bars[size_t(k)]->close);
        }
        average = closes / float(m_period);
        deviation = distances / float(m_period);
    }
    setValue(AVERAGE, index, average);
    // A deviation of 0 is read as 1 to avoid dividing by zero. Typical 103, average 100, deviation
    // 2 give 3 / 0.03 = 100.
    const float cci = (typical - average) / ((deviation == 0 ? 1 : deviation) * 0.015f);
    setValue(CCI, index, std::clamp(cci, -kLimit, kLimit));
}
