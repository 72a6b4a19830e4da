/*
 * Reduces a bar and its predecessor to the distances and the move of a swing index; d alone looks
 * only at the previous bar.
 */
#include "Classes/UIModule/ChartWindow/Indicator/SwingParts.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cmath>

SwingParts swingPartsOf(const KLineNode& bar, const KLineNode& previous)
{
    SwingParts parts;
    parts.a = std::fabs(bar.high - previous.close);
    parts.b = std::fabs(bar.low - previous.close);
    parts.c = std::fabs(bar.high - previous.low);
    parts.d = std::fabs(previous.close - previous.open);
    // Open 10, close 12 and previous open 9 give 1 + 12 - 9 = 4.
    parts.x = float((double(bar.close) - double(bar.open)) * 0.5 + double(bar.close) - double(previous.open));
    return parts;
}
