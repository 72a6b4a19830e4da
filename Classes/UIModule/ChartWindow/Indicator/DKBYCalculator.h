#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

// The three smoothed values at the end of a bar.
struct DKBYState {
    float inner = 0;
    float outer = 0;
    float sell = 0;
};

// The bull-and-bear lines. Over the window of the last W bars (H the
// highest high, L the lowest low, H - L read as 1 when 0): BUY's raw value
// (close - L) / (H - L) x 100 is smoothed twice with weight K over P bars,
// SELL's raw value (H - close) / (H - L) x 100 - 10 once with weight K over
// W bars, each as (raw x K + (n - K) x previous) / n. Bars below W - 1 take
// raw values of 1.0; the smoothing starts at the first bar's close.
class DKBYCalculator : public RunningStateCalculator<DKBYState> {
public:
    enum Line { BUY = 0, SELL = 1 };

    DKBYCalculator();

    // Each at least 1.
    void setCycles(int smoothing, int window, int weight);

protected:
    void step(const std::vector<KLineNode*>& bars, int index, DKBYState& state) override;

private:
    int m_smoothing = 13;
    int m_window = 21;
    int m_weight = 8;
};
