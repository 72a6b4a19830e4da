#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

#include <vector>

// The waterfall lines: line k is the mean of the simple averages of the
// close over n, 2n and 4n bars (each summed in single precision), n being
// line k's cycle; 0 until the longest of the three has its bars, so a line
// starts at bar 4n − 1.
class PBXCalculator : public IndicatorCalculator {
public:
    static constexpr int kLines = 6;

    PBXCalculator() : IndicatorCalculator(kLines), m_cycles{4, 6, 9, 13, 18, 24} {}

    // One cycle per line; values are recomputed by the caller.
    void setCycles(const std::vector<int>& cycles);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    std::vector<int> m_cycles;
};
