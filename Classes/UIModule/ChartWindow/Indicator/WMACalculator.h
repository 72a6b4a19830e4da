#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// Four weighted averages of the close over one cycle N, in single precision,
// 0 before a whole cycle and on bar 0:
// 1. the newest close counted twice with the N − 1 closes before it, over
//    N + 1;
// 2. linear weights 1 to N, the newest bar weighing N;
// 3. pairs of neighbouring closes, pair k (k = 1 to N − 1, the newest pair
//    last) weighing k; with N = 1 there is no pair and the close stands;
// 4. square weights 1, 4, ..., N².
class WMACalculator : public IndicatorCalculator {
public:
    static constexpr int kLines = 4;

    WMACalculator() : IndicatorCalculator(kLines) {}

    // At least 1; values are recomputed by the caller.
    void setCycle(int n) { m_cycle = n > 1 ? n : 1; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_cycle = 14;
};
