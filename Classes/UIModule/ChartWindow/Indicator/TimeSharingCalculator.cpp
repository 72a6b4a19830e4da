/*
 * Adds each bar to the running sums and stores the average price so far.
 */
#include "Classes/UIModule/ChartWindow/Indicator/TimeSharingCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

void TimeSharingCalculator::step(const std::vector<KLineNode*>& bars, int index, TimeSharingSums& sums)
{
    // A null bar adds nothing, so its place repeats the average before it.
    if (const KLineNode* node = bars[size_t(index)]) {
        sums.volume += node->volume;
        sums.priceVolume += double(float(double(node->volume)) * node->close);
    }
    const double divisor = sums.volume == 0 ? 1.0 : double(sums.volume);
    setValue(0, index, float(sums.priceVolume / divisor));
}
