#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

#include <array>

// Three smoothed averages of the close, each with a cycle a and a shift b:
// with S the sum of the last a closes (in double, then single precision),
// (S − S / a + the close b bars back) / a, the close of bar 0 when b reaches
// back before it; 0 before a whole cycle. JAW takes (p1, p2), TEETH
// (p2, p3) and LIPS (p3, p4). Bar 0 reads 0.
class SMMACalculator : public IndicatorCalculator {
public:
    enum Line { JAW = 0, TEETH = 1, LIPS = 2 };

    SMMACalculator() : IndicatorCalculator(3) {}

    // p1 to p4; values are recomputed by the caller.
    void setCycles(const std::array<int, 4>& cycles) { m_cycles = cycles; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    std::array<int, 4> m_cycles{13, 8, 5, 3};
};
