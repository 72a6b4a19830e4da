/*
 * Computes a bar's swing sum and the mean of recent sums, taking the price terms of each swing
 * from swingPartsOf.
 */
#include "Classes/UIModule/ChartWindow/Indicator/ASICalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/SwingParts.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

ASICalculator::ASICalculator() : IndicatorCalculator(2) {}

void ASICalculator::setCycles(int window, int average)
{
    m_window = std::max(1, window);
    m_average = std::max(1, average);
}

float ASICalculator::swingValue(const std::vector<KLineNode*>& bars, int index)
{
    if (index <= 0)
        return 1.0f;
    const SwingParts s = swingPartsOf(*bars[size_t(index)], *bars[size_t(index - 1)]);
    float r = s.b > s.a && s.b > s.c ? s.a * 0.5f + s.b + s.d * 0.25f : s.d * 0.25f + s.c;
    // Keeps the division below defined when the price terms cancel out or are all 0.
    if (r == 0)
        r = 1;
    return s.x * 16 * std::max(s.b, s.a) / r;
}

void ASICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    float asi = 0;
    // With a window of 26 the first sum stands at index 25 and covers bars 0 to 25, bar 0 adding
    // 1.
    if (index >= m_window - 1)
        for (int i = index - m_window + 1; i <= index; ++i)
            asi += swingValue(bars, i);
    // Stored before the mean is taken, because averageOf reads the ASI line up to this index.
    setValue(ASI, index, asi);
    setValue(ASIMA, index, index >= m_average - 1 ? averageOf(ASI, index, m_average) : 0);
}
