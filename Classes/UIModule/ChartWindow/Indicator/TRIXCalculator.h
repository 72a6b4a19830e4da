#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

// The three exponential averages at the end of a bar, how many bars fed
// them (the length of their histories) and the triple average of that bar.
struct TRIXState {
    float first = 0;
    float second = 0;
    float third = 0;
    int fed = 0;
    float triple = 1;
};

// The rate of change, in percent, of a triple exponential average of the
// close over N bars, and the signal, its mean over M bars. Bars below N - 1
// feed nothing and read 0 (their triple average is 1). Each average is
// ((N - 1) x previous + 2 x input) / (N + 1), the first starting at the
// first bar's close; the second and the third take their input as it
// stands while fewer than N - 1 bars fed them, and a result of 0 is read
// as 1. The first triple average is compared with 1, so it reads large.
// The signal is 1 below M - 1.
class TRIXCalculator : public RunningStateCalculator<TRIXState> {
public:
    enum Line { TRIX = 0, SIGNAL = 1 };

    TRIXCalculator();

    // Each at least 1.
    void setCycles(int trix, int signal);

protected:
    void step(const std::vector<KLineNode*>& bars, int index, TRIXState& state) override;

private:
    int m_trix = 12;
    int m_signal = 20;
};
