/*
 * Gives the band overlay its cycle limits, its first drawn bar and its label prefixes.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBOLL.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

IndicatorBOLL::IndicatorBOLL() : CalculatorOverlay(INDICATOR_BOLL, {2, 3650, 1, 1, 1, 3})
{
    m_cycle = 20;
}

bool IndicatorBOLL::keepsPoint(size_t, int index, float) const
{
    // Strictly above: with N at 20 the first point is at index 21.
    return index > m_cycles.front();
}

std::string IndicatorBOLL::labelPrefix(size_t line) const
{
    static const char* const kPrefixes[] = {"U:", "M:", "L:"};
    return kPrefixes[line];
}
