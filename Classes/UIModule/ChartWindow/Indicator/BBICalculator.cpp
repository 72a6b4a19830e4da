/*
 * Averages four simple averages of the close into one line and keeps the bar's own close on a
 * second.
 */
#include "Classes/UIModule/ChartWindow/Indicator/BBICalculator.h"

#include "Classes/UIModule/ChartWindow/Indicator/CloseAverage.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

BBICalculator::BBICalculator() : IndicatorCalculator(2) {}

void BBICalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    float sum = 0;
    // One missing average ends the loop: bar 10 passes cycles 3 and 6, fails at 12 and reads 0.
    bool defined = true;
    // The shortest first, as the sum has always been taken.
    for (auto cycle = m_cycles.rbegin(); cycle != m_cycles.rend() && defined; ++cycle) {
        float average = 0;
        defined = closeAverage(bars, index, *cycle, average);
        sum += average;
    }
    setValue(BBI, index, defined ? sum * 0.25f : 0);
    setValue(CLOSE, index, bars[size_t(index)]->close);
}
