#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

void MACalculator::setCycles(const std::vector<int>& cycles)
{
    for (size_t line = 0; line < m_cycles.size() && line < cycles.size(); ++line)
        m_cycles[line] = cycles[line] > 0 ? cycles[line] : 1;
}

void MACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    for (size_t line = 0; line < m_cycles.size(); ++line) {
        const int cycle = m_cycles[line];
        float value = 0;
        if (index > 0 && index >= cycle - 1) {
            double sum = 0;
            for (int i = index - cycle + 1; i <= index; ++i)
                sum += double(bars[size_t(i)]->close);
            value = float(sum / double(cycle));
        }
        setValue(int(line), index, value);
    }
}
