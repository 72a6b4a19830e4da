/*
 * Runs one exponential average of the close per line, each continuing from its value at the
 * previous bar, so bars must be stepped in order.
 */
#include "Classes/UIModule/ChartWindow/Indicator/EXPMACalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

EXPMACalculator::EXPMACalculator(int lineCount)
    : RunningStateCalculator<EXPMAState>(std::min(lineCount, kMaxLines)),
      m_cycles(size_t(std::min(lineCount, kMaxLines)), 0)
{
}

void EXPMACalculator::setCycles(const std::vector<int>& cycles)
{
    // Surplus cycles are ignored and lines without a new one keep theirs; a negative cycle becomes
    // 0, which makes the line read 0.
    for (size_t line = 0; line < m_cycles.size() && line < cycles.size(); ++line)
        m_cycles[line] = std::max(cycles[line], 0);
}

void EXPMACalculator::step(const std::vector<KLineNode*>& bars, int index, EXPMAState& state)
{
    const float close = bars[size_t(index)]->close;
    if (index == 0)
        state.values.fill(close);
    for (size_t line = 0; line < m_cycles.size(); ++line) {
        const int n = m_cycles[line];
        float value = 0;
        if (n != 0) {
            // With n = 3, previous 10 and close 14 give (20 + 28) / 4 = 12.
            value = index < n - 1 ? close
                                  : (float(n - 1) * state.values[line] + 2 * close) / float(n + 1);
            state.values[line] = value;
        }
        setValue(int(line), index, value);
    }
}
