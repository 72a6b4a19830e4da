#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The long-short line: from bar 20 on, the linearly weighted average of
// the blended price (3 x close + low + open + high) / 6 of the 20 bars
// before the bar (weights 1 for the oldest to 20 for the newest, over 210),
// 0 before; and DKXMA, its mean over the cycle, 0 below cycle - 1.
class DKXCalculator : public IndicatorCalculator {
public:
    enum Line { DKX = 0, DKXMA = 1 };
    static constexpr int kWindow = 20;

    DKXCalculator();

    // At least 1.
    void setCycle(int cycle);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_cycle = 10;
};
