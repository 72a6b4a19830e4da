/*
 * Lets the MACD step store its lines first, then averages the stored MACD values for the extra
 * line.
 */
#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"

void OSMACalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    MACDCalculator::computeAt(bars, index);
    const float macd = getValue(kMacd, index);
    const int signal = getSignalCycle();
    float mean = 0;
    // A signal cycle of 9 has its first mean at index 8.
    if (index >= 2 && index >= signal - 1) {
        float sum = 0;
        for (int i = index - signal + 1; i <= index; ++i)
            sum += getValue(kMacd, i);
        mean = sum / float(signal);
    }
    setValue(kOsma, index, macd - mean);
}
