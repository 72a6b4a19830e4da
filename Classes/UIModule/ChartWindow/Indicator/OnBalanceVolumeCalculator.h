#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

#include <cstdint>

// The running volume total at the end of a bar and the values it gives, in
// signed 64 bits: the on-balance volume in units of 100,000 and its two
// averages.
struct OnBalanceState {
    int64_t total = 0;
    int64_t obv = 0;
    int64_t first = 0;
    int64_t second = 0;
};

// The largest and the smallest on-balance volume over visible bars.
struct OnBalanceSpan {
    int64_t high = 0;
    int64_t low = 0;
};

// On-balance volume: a running total of the bar volumes, starting at the
// first bar's, that grows by a bar's volume when it closes at or above the
// bar before and falls by it otherwise; each bar shows the total times
// 0.00001 truncated toward zero (the first bar 0). Two averages follow it,
// (2 x OBV + (n - 1) x previous) / (n + 1) in integers; both start at the
// second bar's OBV. The lines hold the values as floats for drawing.
class OnBalanceVolumeCalculator : public RunningStateCalculator<OnBalanceState> {
public:
    enum Line { OBV = 0, FIRST = 1, SECOND = 2 };

    OnBalanceVolumeCalculator();

    // Each at least 1.
    void setPeriods(int first, int second);

    int64_t getOBV(int index) const { return getState(index).obv; }
    int64_t getAverage(Line line, int index) const
    {
        return line == FIRST ? getState(index).first : line == SECOND ? getState(index).second : getOBV(index);
    }
    // Over the visible bars from index 1 that have values: both start from
    // the first visible bar's value when it counts, else from 0; with
    // `highFromZero` the largest is never below 0.
    OnBalanceSpan findSpan(const std::vector<KLineNode*>& visible, bool highFromZero) const;

protected:
    void step(const std::vector<KLineNode*>& bars, int index, OnBalanceState& state) override;

private:
    int m_first = 12;
    int m_second = 26;
};
