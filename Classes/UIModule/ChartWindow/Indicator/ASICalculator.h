#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// Accumulated swing: each bar's swing value against the bar before it (1.0
// for the first bar) summed over the last N bars, 0 below N - 1, and ASIMA,
// the mean of the last M sums, 0 below M - 1.
class ASICalculator : public IndicatorCalculator {
public:
    enum Line { ASI = 0, ASIMA = 1 };

    ASICalculator();

    // Each at least 1.
    void setCycles(int window, int average);
    int getWindow() const { return m_window; }

    // The swing value of the bar at the index: x x 16 x max(a, b) / r, where
    // r = a x 0.5 + b + d x 0.25 when b exceeds both a and c, else d x 0.25 +
    // c, and 1 where that is 0.
    static float swingValue(const std::vector<KLineNode*>& bars, int index);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_window = 26;
    int m_average = 10;
};
