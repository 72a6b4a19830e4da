#pragma once

// The check that every indicator with a running state passes: live updates
// of the newest bar, however many, give the values of a full recomputation
// over the same bars; so does a new bar that is then updated live.

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace indicator_test {

// Bars that wander up and down (index, time one minute apart, volume).
class BarSeries {
public:
    explicit BarSeries(int count)
    {
        for (int i = 0; i < count; ++i)
            append(100.0f + 10.0f * std::sin(float(i) * 0.37f) + float(i % 7));
    }

    // Bars of the closes, each with its high and low at the close.
    BarSeries(std::initializer_list<float> closes)
    {
        for (float close : closes)
            add(close, close, close, close, 1000);
    }

    // A new bar around the price.
    void append(float price)
    {
        const int i = int(m_owned.size());
        add(price - 0.5f, price + 2.0f, price - 2.0f, price + 0.5f, uint64_t(1000 + 37 * (i % 11)));
    }

    // A new bar of the values, one minute after the last.
    void add(float open, float high, float low, float close, uint64_t volume)
    {
        const int i = int(m_owned.size());
        auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), open, high, low, close, volume,
                                                open, false);
        node->index = i;
        bars.push_back(node.get());
        m_owned.push_back(std::move(node));
    }

    // The newest bar moves as a live tick would move it.
    void tick(float close, uint64_t volumeAdded)
    {
        KLineNode* last = bars.back();
        last->close = close;
        last->high = std::max(last->high, close);
        last->low = std::min(last->low, close);
        last->volume += volumeAdded;
    }

    std::vector<KLineNode*> bars;

private:
    std::vector<std::unique_ptr<KLineNode>> m_owned;
};

using CalculatorMaker = std::function<std::unique_ptr<IndicatorCalculator>()>;

// Whether two calculators hold the same values on every line and bar.
inline ::testing::AssertionResult sameValues(const IndicatorCalculator& live, const IndicatorCalculator& full)
{
    if (live.getBarCount() != full.getBarCount())
        return ::testing::AssertionFailure()
               << "bar count " << live.getBarCount() << " against " << full.getBarCount();
    for (int line = 0; line < full.getLineCount(); ++line)
        for (int i = 0; i < full.getBarCount(); ++i) {
            const float a = live.getValue(line, i);
            const float b = full.getValue(line, i);
            if (!(a == b || (std::isnan(a) && std::isnan(b))))
                return ::testing::AssertionFailure() << "line " << line << " bar " << i << ": " << a
                                                     << " live, " << b << " recomputed";
        }
    return ::testing::AssertionSuccess();
}

// Computes the series, then updates the newest bar `updates` times, appends
// a bar and updates that too; after every step the values must equal a
// full recomputation by a fresh calculator.
inline ::testing::AssertionResult liveUpdatesMatchRecomputation(const CalculatorMaker& make, int barCount = 60,
                                                              int updates = 5)
{
    BarSeries series(barCount);
    std::unique_ptr<IndicatorCalculator> live = make();
    live->computeAll(series.bars);
    auto compare = [&](const char* step, int n) -> ::testing::AssertionResult {
        std::unique_ptr<IndicatorCalculator> full = make();
        full->computeAll(series.bars);
        ::testing::AssertionResult same = sameValues(*live, *full);
        if (!same)
            same << " (after " << step << " " << n << ")";
        return same;
    };
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= updates; ++n) {
            series.tick(series.bars.back()->close + (n % 2 == 0 ? 1.5f : -2.25f), 10);
            live->computeBar(series.bars, int(series.bars.size()) - 1);
            ::testing::AssertionResult same = compare("live update", n);
            if (!same)
                return same;
        }
        series.append(series.bars.back()->close + 0.75f);
        live->computeBar(series.bars, int(series.bars.size()) - 1);
        ::testing::AssertionResult same = compare("new bar", round + 1);
        if (!same)
            return same;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace indicator_test
