/*
 * Scales the ratio of average gain to average loss into an index on three lines, one per cycle.
 */
#include "Classes/UIModule/ChartWindow/Indicator/RSICalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/GainLoss.h"

RSICalculator::RSICalculator() : IndicatorCalculator(3) {}

void RSICalculator::setCycles(int first, int second, int third)
{
    m_cycles[0] = first;
    m_cycles[1] = second;
    m_cycles[2] = third;
}

void RSICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (int line = 0; line < 3; ++line) {
        GainLoss average;
        float value = 0;
        if (averageGainLoss(bars, index, m_cycles[line], average)) {
            const float r = average.gain / average.loss;
            // A gain of 3 and a loss of 1 give r = 3 and an index of 75.
            value = r / (r + 1) * 100;
        }
        setValue(line, index, value);
    }
}
