/*
 * Averages closes afresh on each call; with n = 3 the first result is at index 2, over bars 0 to
 * 2.
 */
#include "Classes/UIModule/ChartWindow/Indicator/CloseAverage.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cstddef>

bool closeAverage(const std::vector<KLineNode*>& bars, int index, int n, float& average)
{
    if (n < 1 || index < n - 1)
        return false;
    float sum = 0;
    for (int i = index - n + 1; i <= index; ++i)
        sum += bars[std::size_t(i)]->close;
    average = sum / float(n);
    return true;
}
