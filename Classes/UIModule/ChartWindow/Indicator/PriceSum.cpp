/*
 * Adds the price member chosen by the pointer over bars index - n + 1 to index, widening each to
 * double.
 */
#include "Classes/UIModule/ChartWindow/Indicator/PriceSum.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cstddef>

double priceSum(const std::vector<KLineNode*>& bars, int index, int n, float KLineNode::*price)
{
    double sum = 0;
    for (int i = index - n + 1; i <= index; ++i)
        sum += double(bars[std::size_t(i)]->*price);
    return sum;
}
