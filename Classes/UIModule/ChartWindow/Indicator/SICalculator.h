#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The swing index of each bar against the bar before it, 0 for the first:
// x x 16 x max(a, b) / r, where r = c + d x 0.25, replaced by a x 0.5 + b +
// d x 0.25 when b exceeds a and c, then by b x 0.5 + a + d x 0.25 when a
// exceeds b and c (those two in double precision), and 1 where r is 0.
class SICalculator : public IndicatorCalculator {
public:
    SICalculator();

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;
};
