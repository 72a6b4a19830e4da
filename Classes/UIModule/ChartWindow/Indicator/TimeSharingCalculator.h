#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The running volume-weighted average price from the first bar: for every
// bar the sum of close × volume over the bars up to it (single-precision
// products added in double precision) divided by their summed volume (a sum
// of 0 divides by 1, so a day without volume averages 0). Each bar sums
// every bar before it again, so computing all bars is quadratic in their
// number; a day of minute bars stays small.
class TimeSharingCalculator : public IndicatorCalculator {
public:
    TimeSharingCalculator() : IndicatorCalculator(1) {}

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;
};
