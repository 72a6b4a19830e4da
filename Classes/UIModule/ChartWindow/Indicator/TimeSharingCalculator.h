#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

#include <cstdint>

// The volume and the close × volume summed over the bars up to one.
struct TimeSharingSums {
    uint64_t volume = 0;
    double priceVolume = 0;
};

// The running volume-weighted average price from the first bar: for every
// bar the sum of close × volume over the bars up to it (single-precision
// products added in double precision) divided by their summed volume (a sum
// of 0 divides by 1, so a day without volume averages 0). The sums run from
// one bar to the next, so computing all bars is linear in their number.
class TimeSharingCalculator : public RunningStateCalculator<TimeSharingSums> {
public:
    TimeSharingCalculator() : RunningStateCalculator<TimeSharingSums>(1) {}

protected:
    void step(const std::vector<KLineNode*>& bars, int index, TimeSharingSums& sums) override;
};
