/*
 * Sums the rises and the falls of consecutive closes separately and divides both by the whole
 * cycle, not by the number of rising or falling steps.
 */
#include "Classes/UIModule/ChartWindow/Indicator/GainLoss.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cmath>

bool averageGainLoss(const std::vector<KLineNode*>& bars, int index, int cycle, GainLoss& out)
{
    // The first difference reads the bar at index − cycle, so a cycle of 14 needs an index of at
    // least 14.
    if (cycle < 1 || index - cycle < 0 || index >= int(bars.size()))
        return false;
    float gain = 0;
    float loss = 0;
    for (int i = index - cycle + 1; i <= index; ++i) {
        const float d = bars[size_t(i)]->close - bars[size_t(i - 1)]->close;
        if (d > 0)
            gain += d;
        else
            loss += d;
    }
    out.gain = gain / float(cycle);
    out.loss = std::fabs(loss / float(cycle));
    if (out.loss == 0)
        out.loss = 1;
    return true;
}
