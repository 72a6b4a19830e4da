/*
 * Smooths two raw positions of the close within its recent price range. Each step continues from
 * the state the previous bar left, so bars must be stepped in order from the first.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DKBYCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

DKBYCalculator::DKBYCalculator() : RunningStateCalculator<DKBYState>(2) {}

void DKBYCalculator::setCycles(int smoothing, int window, int weight)
{
    m_smoothing = std::max(1, smoothing);
    m_window = std::max(1, window);
    m_weight = std::max(1, weight);
}

void DKBYCalculator::step(const std::vector<KLineNode*>& bars, int index, DKBYState& state)
{
    const KLineNode& bar = *bars[size_t(index)];
    // Seeds the smoothing, which has no previous bar here.
    if (index == 0)
        state.inner = state.outer = state.sell = bar.close;
    float buyRaw = 1.0f;
    float sellRaw = 1.0f;
    if (index >= m_window - 1) {
        // Starts from the bar itself, so the loop ends before index.
        float high = bar.high;
        float low = bar.low;
        for (int i = index - m_window + 1; i < index; ++i) {
            high = std::max(high, bars[size_t(i)]->high);
            low = std::min(low, bars[size_t(i)]->low);
        }
        const float range = high - low == 0 ? 1.0f : high - low;
        buyRaw = (bar.close - low) / range * 100;
        sellRaw = (high - bar.close) / range * 100 - 10;
    }
    const float k = float(m_weight);
    const float p = float(m_smoothing);
    const float w = float(m_window);
    // With K = 8 and P = 13, raw 100 and previous 35 give (800 + 175) / 13 = 75; the next line
    // smooths this new value, not the previous one.
    state.inner = (buyRaw * k + (p - k) * state.inner) / p;
    state.outer = (state.outer * (p - k) + k * state.inner) / p;
    state.sell = (sellRaw * k + (w - k) * state.sell) / w;
    setValue(BUY, index, state.outer);
    setValue(SELL, index, state.sell);
}
