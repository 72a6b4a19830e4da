#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// Bollinger bands of the close over N bars: the middle line is the simple
// average (summed in double), the upper and lower lines lie twice the
// population deviation of those closes above and below it. Bars up to and
// including bar N read 0.
class BOLLCalculator : public IndicatorCalculator {
public:
    enum Line { UPPER = 0, MIDDLE = 1, LOWER = 2 };

    BOLLCalculator() : IndicatorCalculator(3) {}

    // At least 2; values are recomputed by the caller.
    void setCycle(int n) { m_cycle = n > 2 ? n : 2; }
    int getCycle() const { return m_cycle; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_cycle = 20;
};
