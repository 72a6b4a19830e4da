/*
 * Steps a trailing stop value along the bars and flips it to the other side when a close crosses
 * it. The base class keeps the state after each bar, and step() works from the one before. The
 * start depends on the first m_cycle bars, so it is remembered in m_start and compared again by
 * restartsFromFirstBar.
 */
#include "Classes/UIModule/ChartWindow/Indicator/SARCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

void SARCalculator::windowExtremes(const std::vector<KLineNode*>& bars, int index, float& highest,
                                   float& lowest) const
{
    highest = 0;
    lowest = 0;
    if (index < m_cycle - 1)
        return;
    highest = bars[size_t(index)]->high;
    lowest = bars[size_t(index)]->low;
    for (int i = index - m_cycle + 1; i < index; ++i) {
        highest = std::max(highest, bars[size_t(i)]->high);
        lowest = std::min(lowest, bars[size_t(i)]->low);
    }
}

SARState SARCalculator::startOf(const std::vector<KLineNode*>& bars) const
{
    SARState start;
    if (int(bars.size()) < m_cycle)
        return start;
    float highest = 0;
    float lowest = 0;
    windowExtremes(bars, m_cycle - 1, highest, lowest);
    // Equal closes count as an up trend.
    start.up = !(bars.front()->close > bars[size_t(m_cycle - 1)]->close);
    start.sar = start.up ? lowest : highest;
    return start;
}

bool SARCalculator::restartsFromFirstBar(const std::vector<KLineNode*>& bars) const
{
    // A start that differs from the remembered one makes all the kept states outdated, since each
    // derives from it.
    return getBarCount() > 0 && !(startOf(bars) == m_start);
}

void SARCalculator::step(const std::vector<KLineNode*>& bars, int index, SARState& state)
{
    float value = 0;
    bool up = false;
    if (index == 0) {
        state = m_start = startOf(bars);
    } else {
        const KLineNode& bar = *bars[size_t(index)];
        const KLineNode& previous = *bars[size_t(index - 1)];
        up = state.up;
        auto grow = [&state](bool newExtreme) {
            if (newExtreme)
                state.factor = float(double(state.factor) + double(kFactorStep));
            // The cap applies on every call, so the factor climbs from 0.02 in steps of 0.02 and
            // stays at 0.1.
            state.factor = std::min(state.factor, kFactorCap);
        };
        float highest = 0;
        float lowest = 0;
        // The bar after a reversal shows the value set by that reversal unchanged, and clearing
        // the flag lets the next bar move it.
        if (state.up && state.reversedToUp) {
            value = state.sar;
            state.reversedToUp = false;
        } else if (state.up) {
            grow(bar.high > previous.high);
            // With a SAR of 10, a previous high of 12 and a factor of 0.04 the SAR rises to 10.08.
            state.sar = (previous.high - state.sar) * state.factor + state.sar;
            value = state.sar;
            if (state.sar > bar.close) {
                windowExtremes(bars, index, highest, lowest);
                // Only the state flips here: value and up were taken before, so the reversing bar
                // still shows the old side and trend.
                state = SARState{highest, kFactorStep, false, state.reversedToUp, true};
            }
        } else if (state.reversedToDown) {
            value = state.sar;
            state.reversedToDown = false;
        } else {
            grow(previous.low > bar.low);
            state.sar = (previous.low - state.sar) * state.factor + state.sar;
            value = state.sar;
            if (bar.close > state.sar) {
                windowExtremes(bars, index, highest, lowest);
                state = SARState{lowest, kFactorStep, true, true, state.reversedToDown};
            }
        }
    }
    setValue(VALUE, index, value);
    setValue(TREND, index, up ? 1.0f : 0.0f);
}
