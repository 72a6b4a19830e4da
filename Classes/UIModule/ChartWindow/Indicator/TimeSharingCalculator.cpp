#include "Classes/UIModule/ChartWindow/Indicator/TimeSharingCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cstdint>

void TimeSharingCalculator::computeAt(const std::vector<KLineNode*>& bars, int index)
{
    uint64_t volumeSum = 0;
    double priceVolumeSum = 0;
    for (int k = index; k >= 0; --k) {
        const KLineNode* node = bars[size_t(k)];
        if (node == nullptr)
            continue;
        volumeSum += node->volume;
        priceVolumeSum += double(float(double(node->volume)) * node->close);
    }
    const double divisor = volumeSum == 0 ? 1.0 : double(volumeSum);
    setValue(0, index, float(priceVolumeSum / divisor));
}
