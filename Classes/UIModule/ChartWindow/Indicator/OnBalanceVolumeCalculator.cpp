/*
 * Steps one volume total along the bars and derives a scaled value and two integer averages from
 * it. The base class hands step() the state the previous bar left and keeps the result, so bars
 * have to be computed in index order. The state holds the exact 64-bit numbers; the floats passed
 * to setValue serve drawing, while findSpan reads the kept integers.
 */
#include "Classes/UIModule/ChartWindow/Indicator/OnBalanceVolumeCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kUnit = 0.00001;
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// The average's terms need more than 64 bits for long periods of huge
// totals; its result never does (it lies between the two values).
__extension__ typedef __int128 WideSum;

// The division truncates, so a small gap may not move the average: obv 10, previous 4 and n 12
// give (20 + 44) / 13 = 4.
int64_t average(int64_t obv, int64_t previous, int n)
{
    return int64_t((2 * WideSum(obv) + WideSum(n - 1) * previous) / WideSum(n + 1));
}

// A volume from outside may exceed what a signed total holds: the total
// stops at the largest magnitude instead of wrapping into a garbage line.
int64_t saturatedAdd(int64_t total, int64_t change)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(total, change, &sum))
        return sum;
    // A sum overflows only when both terms have the same sign, so the sign of the change tells
    // which end was passed.
    return change > 0 ? kMost : -kMost;
}

int64_t signedVolume(uint64_t volume)
{
    // Clamped before the cast, so that step() can also negate the result without overflow.
    return int64_t(std::min<uint64_t>(volume, uint64_t(kMost)));
}

} // namespace

OnBalanceVolumeCalculator::OnBalanceVolumeCalculator() : RunningStateCalculator<OnBalanceState>(3) {}

void OnBalanceVolumeCalculator::setPeriods(int first, int second)
{
    // With a period of 1 the average equals the OBV itself. States already kept retain the old
    // periods until their bars are computed again.
    m_first = std::max(1, first);
    m_second = std::max(1, second);
}

void OnBalanceVolumeCalculator::step(const std::vector<KLineNode*>& bars, int index, OnBalanceState& state)
{
    const KLineNode& bar = *bars[size_t(index)];
    int64_t total = 0;
    if (index == 0) {
        // Bar 0 puts its volume in the state but shows 0, since the local total stays 0. Volumes
        // of 250000 and then 300000 on a higher close show 0 and 5.
        state.total = signedVolume(bar.volume);
    } else {
        const int64_t volume = signedVolume(bar.volume);
        state.total = saturatedAdd(state.total, bar.close >= bars[size_t(index - 1)]->close ? volume : -volume);
        total = state.total;
    }
    state.obv = int64_t(double(total) * kUnit);
    // Seeding both with the OBV makes the two average() calls below return that same value for
    // this bar.
    if (index == 1)
        state.first = state.second = state.obv;
    state.first = average(state.obv, state.first, m_first);
    state.second = average(state.obv, state.second, m_second);
    setValue(OBV, index, float(state.obv));
    setValue(FIRST, index, float(state.first));
    setValue(SECOND, index, float(state.second));
}

OnBalanceSpan OnBalanceVolumeCalculator::findSpan(const std::vector<KLineNode*>& visible, bool highFromZero) const
{
    auto counts = [this](const KLineNode* node) { return node->index >= 1 && node->index < getBarCount(); };
    OnBalanceSpan span;
    if (visible.empty())
        return span;
    // Bar 0 and bars not yet computed fail the test, so a view that begins with one starts its
    // span at 0.
    span.low = counts(visible.front()) ? getOBV(visible.front()->index) : 0;
    span.high = highFromZero ? std::max<int64_t>(0, span.low) : span.low;
    for (size_t i = 1; i < visible.size(); ++i)
        if (counts(visible[i])) {
            span.high = std::max(span.high, getOBV(visible[i]->index));
            span.low = std::min(span.low, getOBV(visible[i]->index));
        }
    return span;
}
