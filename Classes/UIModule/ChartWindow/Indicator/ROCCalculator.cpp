/*
 * Writes the percent change of the close for a bar, then averages the latest changes by reading
 * them back from the line.
 */
#include "Classes/UIModule/ChartWindow/Indicator/ROCCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

ROCCalculator::ROCCalculator() : IndicatorCalculator(2) {}

void ROCCalculator::setCycles(int change, int average)
{
    m_change = std::max(1, change);
    m_average = std::max(1, average);
}

void ROCCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    float roc = 0;
    if (index - m_change >= 0) {
        const float reference = bars[size_t(index - m_change)]->close;
        // A close of 55 against a reference of 50 gives 10.
        roc = (bars[size_t(index)]->close - reference) / (reference == 0 ? 1 : reference) * 100;
    }
    setValue(ROC, index, roc);
    float average = 0;
    if (index >= m_average - 1) {
        float sum = 0;
        // The window includes this bar, so its ROC has to be stored before this loop.
        for (int i = index - m_average + 1; i <= index; ++i)
            sum += getValue(ROC, i);
        average = sum / float(m_average);
    }
    setValue(AVERAGE, index, average);
}
