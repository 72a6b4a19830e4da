/*
 * Carries the three chained averages from bar to bar in the running state, so a bar's result
 * depends on the bars before it having been stepped in order.
 */
#include "Classes/UIModule/ChartWindow/Indicator/TRIXCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

TRIXCalculator::TRIXCalculator() : RunningStateCalculator<TRIXState>(2) {}

void TRIXCalculator::setCycles(int trix, int signal)
{
    m_trix = std::max(1, trix);
    m_signal = std::max(1, signal);
}

void TRIXCalculator::step(const std::vector<KLineNode*>& bars, int index, TRIXState& state)
{
    const float n = float(m_trix);
    const float close = bars[size_t(index)]->close;
    if (index == 0)
        state.first = close;
    float trix = 0;
    if (index >= m_trix - 1) {
        ++state.fed;
        // With N = 12, bar 11 is the first to feed; bars 11 to 20 pass their input through, and
        // smoothing starts at bar 21.
        const bool warming = state.fed < m_trix - 1;
        // The next average from its input, or the input itself while warming.
        auto next = [&](float& previous, float input) {
            previous = warming ? input : ((n - 1) * previous + 2 * input) / (n + 1);
            // Only the returned value becomes 1, the stored average stays 0; this keeps the next
            // bar's divisor from being 0.
            return previous == 0 ? 1.0f : previous;
        };
        state.first = ((n - 1) * state.first + 2 * close) / (n + 1);
        const float second = next(state.second, state.first);
        const float triple = next(state.third, second);
        const float before = state.fed >= 2 ? state.triple : 1.0f;
        trix = (triple - before) * 100 / before;
        state.triple = triple;
    }
    setValue(TRIX, index, trix);
    // Stored before the signal, which averages this line.
    setValue(SIGNAL, index, index >= m_signal - 1 ? averageOf(TRIX, index, m_signal) : 1);
}
