/*
 * Divides average gain by average loss for two cycles, with averageGainLoss supplying both parts.
 */
#include "Classes/UIModule/ChartWindow/Indicator/RSCalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/GainLoss.h"

RSCalculator::RSCalculator() : IndicatorCalculator(2) {}

void RSCalculator::setCycles(int first, int second)
{
    m_cycles[0] = first;
    m_cycles[1] = second;
}

void RSCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (int line = 0; line < 2; ++line) {
        GainLoss average;
        const bool known = averageGainLoss(bars, index, m_cycles[line], average);
        // A false result stores 0; a gain of 3 and a loss of 2 store 1.5.
        setValue(line, index, known ? average.gain / average.loss : 0.0f);
    }
}
