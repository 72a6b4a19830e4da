// Directional movement: PDI, MDI, ADX and ADXR.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/DMICalculator.h"

#include <algorithm>
#include <cmath>

namespace {

using indicator_test::BarSeries;

// The directional indicators and ADX written out the long way: every ADX
// computes the directional indicators of each of its M bars again over N
// bars.
struct LongWay {
    // Only a reference, so the series must outlive the struct.
    const std::vector<KLineNode*>& bars;
    int n;
    int m;

    float range(int k) const
    {
        if (k < n - 1)
            return 1;
        // Starting at 1 keeps the sum above 0, so directional can divide by it even when the
        // market is flat.
        float sum = 1;
        // A window that starts at bar 0 has no bar before it to compare with, so its sum stays 1:
        // with n = 2 that is bar 1.
        if (k - n + 1 > 0)
            for (int i = k - n + 1; i <= k; ++i) {
                const KLineNode& b = *bars[size_t(i)];
                const KLineNode& a = *bars[size_t(i - 1)];
                // The true range: the largest of the bar's own span and the distances of its high
                // and low from the close before.
                sum += std::max({std::fabs(b.high - b.low), std::fabs(b.high - a.close), std::fabs(b.low - a.close)});
            }
        return sum;
    }
    float directional(int k, bool plus) const
    {
        if (k < n - 1)
            return 1;
        float sum = 1;
        if (k - n + 1 > 0)
            for (int i = k - n + 1; i <= k; ++i) {
                const float rise = bars[size_t(i)]->high - bars[size_t(i - 1)]->high;
                const float fall = bars[size_t(i - 1)]->low - bars[size_t(i)]->low;
                const float move = plus ? rise : fall;
                // Only the larger of the two moves counts, and only when it is positive; with
                // equal moves neither side gets anything.
                if (move > 0 && move > (plus ? fall : rise))
                    sum += move;
            }
        // With n = 2 and rises of 2 and 1 over true ranges of 3 and 3 this is (1 + 3) x 100 / 7,
        // about 57.1.
        return sum * 100 / range(k);
    }
    float adx(int k) const
    {
        // Depends on m alone. When n is longer, the mean takes in bars whose indicators both read
        // 1 and so add a spread of 0.
        if (k < m - 1)
            return 0;
        float sum = 0;
        for (int i = k - m + 1; i <= k; ++i) {
            const float pdi = directional(i, true);
            const float mdi = directional(i, false);
            // The divisor cannot be 0, as each indicator is either 1 or a sum of at least 1 over a
            // positive range.
            sum += std::fabs(mdi - pdi) / (mdi + pdi) * 100;
        }
        return sum / float(m);
    }
    float adxr(int k) const
    {
        if (k < m - 1)
            return 0;
        // The mean of this ADX and the one m bars back, which counts as 0 before the first bar. It
        // is worked out in double and rounded to float once, because the results are compared
        // exactly.
        return float((double(adx(k)) + (k - m >= 0 ? double(adx(k - m)) : 0.0)) * 0.5);
    }
};

TEST(DMICalculatorTest, ABarWorkedByHand)
{
    BarSeries series(0);
    series.add(9, 10, 8, 9, 1);
    series.add(11, 12, 9, 11, 1);
    series.add(12, 13, 10, 12, 1);
    DMICalculator dmi;
    // Both cycles are 2, so the directional window of bar 2 covers bars 1 and 2, and its ADX
    // averages the same two bars.
    dmi.setCycles(2, 2);
    dmi.computeAll(series.bars);
    // Bar 2: true ranges 3 and 3, upward moves 2 and 1, no downward move.
    EXPECT_FLOAT_EQ(dmi.getValue(DMICalculator::PDI, 2), 400.0f / 7);
    // Without a downward move only the starting 1 is left, over the same 7.
    EXPECT_FLOAT_EQ(dmi.getValue(DMICalculator::MDI, 2), 100.0f / 7);
    // Bar 1 starts its window at bar 0: 100 and 100, no spread.
    EXPECT_FLOAT_EQ(dmi.getValue(DMICalculator::PDI, 1), 100);
    EXPECT_FLOAT_EQ(dmi.getValue(DMICalculator::MDI, 1), 100);
    // The spread of bar 2 is 60; with bar 1's 0 the mean is 30.
    EXPECT_NEAR(dmi.getValue(DMICalculator::ADX, 2), 30, 0.0001f);
    // ADX two bars before (bar 0) is 0.
    EXPECT_NEAR(dmi.getValue(DMICalculator::ADXR, 2), 15, 0.0001f);
    // Bar 0 comes before M - 1 = 1, so it has no mean yet.
    EXPECT_EQ(dmi.getValue(DMICalculator::ADX, 0), 0);
}

TEST(DMICalculatorTest, EarlyBarsAndAFlatMarket)
{
    BarSeries flat{10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    DMICalculator dmi;
    dmi.setCycles(6, 8);
    dmi.computeAll(flat.bars);
    for (int i = 0; i < 10; ++i) {
        // Below N - 1 both read 1; from N - 1 on the sums stay at their start.
        const float directional = i < 5 ? 1 : 100;
        EXPECT_EQ(dmi.getValue(DMICalculator::PDI, i), directional) << i;
        EXPECT_EQ(dmi.getValue(DMICalculator::MDI, i), directional) << i;
        // Also 0 from bar 7 on, where the mean of 8 bars begins: both indicators are equal on each
        // bar, so there is no spread to average.
        EXPECT_EQ(dmi.getValue(DMICalculator::ADX, i), 0) << i;
        EXPECT_EQ(dmi.getValue(DMICalculator::ADXR, i), 0) << i;
    }
}

TEST(DMICalculatorTest, ReadingTheStoredIndicatorsGivesWhatComputingThemAgainGives)
{
    BarSeries series(240);
    const struct {
        int n, m;
    } cycles[] = {{6, 6}, {14, 6}, {3, 10}, {1, 1}, {30, 2}};
    // The pairs cover N equal to, above and below M, windows of a single bar, and an N of 30 that
    // starts long after the ADX does.
    for (const auto& c : cycles) {
        DMICalculator dmi;
        dmi.setCycles(c.n, c.m);
        dmi.computeAll(series.bars);
        const LongWay reference{series.bars, c.n, c.m};
        for (int k = 0; k < int(series.bars.size()); ++k) {
            // Compared exactly, not within a tolerance: reading stored indicators must add the
            // same floats in the same order as computing them again.
            ASSERT_EQ(dmi.getValue(DMICalculator::PDI, k), reference.directional(k, true))
                << c.n << "," << c.m << " bar " << k;
            ASSERT_EQ(dmi.getValue(DMICalculator::MDI, k), reference.directional(k, false))
                << c.n << "," << c.m << " bar " << k;
            ASSERT_EQ(dmi.getValue(DMICalculator::ADX, k), reference.adx(k)) << c.n << "," << c.m << " bar " << k;
            ASSERT_EQ(dmi.getValue(DMICalculator::ADXR, k), reference.adxr(k)) << c.n << "," << c.m << " bar " << k;
        }
    }
}

TEST(DMICalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto dmi = std::make_unique<DMICalculator>();
        dmi->setCycles(6, 6);
        return dmi;
    }));
}

}  // namespace
