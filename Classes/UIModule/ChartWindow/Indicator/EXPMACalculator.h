#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

#include <array>
#include <vector>

// The running values of the exponential averages at the end of a bar, one
// per line.
struct EXPMAState {
    std::array<float, 4> values{};
};

// Exponential moving averages of the close, one line per cycle (at most
// four): the close itself until a whole cycle of bars is there, then
// ((n − 1) × previous + 2 × close) / (n + 1) in single precision. The
// running values start at the first bar's close; a cycle of 0 gives 0 and
// leaves its running value alone.
class EXPMACalculator : public RunningStateCalculator<EXPMAState> {
public:
    static constexpr int kMaxLines = 4;

    explicit EXPMACalculator(int lineCount);

    // One cycle per line; values are recomputed by the caller.
    void setCycles(const std::vector<int>& cycles);

protected:
    void step(const std::vector<KLineNode*>& bars, int index, EXPMAState& state) override;

private:
    std::vector<int> m_cycles;
};
