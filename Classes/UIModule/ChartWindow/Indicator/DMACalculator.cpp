/*
 * Subtracts a long average of the close from a short one, then averages that difference; it is
 * stored first because the second line is taken from it.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DMACalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/CloseAverage.h"

#include <algorithm>

DMACalculator::DMACalculator() : IndicatorCalculator(2) {}

void DMACalculator::setCycles(int first, int second, int average)
{
    // The order of the two periods does not matter: 50 and 12 still give short 12 and long 50.
    m_short = std::max(1, std::min(first, second));
    m_long = std::max(1, std::max(first, second));
    m_average = std::max(1, average);
}

void DMACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    float shortAverage = 0;
    float longAverage = 0;
    const bool defined =
        closeAverage(bars, index, m_short, shortAverage) && closeAverage(bars, index, m_long, longAverage);
    setValue(DMA, index, defined ? shortAverage - longAverage : 0);
    setValue(AMA, index, index >= m_average - 1 ? averageOf(DMA, index, m_average) : 0);
}
