#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The stochastic oscillator: K, the close's place between the lowest low and
// the highest high of the last N bars smoothed over M1 bars, D, K smoothed
// over M2 bars, both kept within 0 to 100, and J = 3K - 2D, which is not.
// Bars below N hold 50, 50, 50, the start of the smoothing.
class KDJCalculator : public IndicatorCalculator {
public:
    enum Line { K = 0, D = 1, J = 2 };
    static constexpr float kStart = 50;

    KDJCalculator();

    // Each cycle at least 1.
    void setCycles(int window, int kSmoothing, int dSmoothing);
    int getWindow() const { return m_window; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_window = 9;
    int m_kSmoothing = 3;
    int m_dSmoothing = 3;
};
