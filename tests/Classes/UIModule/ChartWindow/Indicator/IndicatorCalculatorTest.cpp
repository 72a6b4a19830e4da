// The calculator shape every indicator follows, and the running-state check
// on calculators that keep their state right and one that does not.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

namespace {

using indicator_test::BarSeries;
using indicator_test::liveUpdatesMatchRecomputation;

// An exponential average of the close: state carried from bar to bar.
class SmoothedClose : public RunningStateCalculator<float> {
public:
    SmoothedClose() : RunningStateCalculator<float>(1) {}

protected:
    void step(const std::vector<KLineNode*>& bars, int index, float& average) override
    {
        const float close = bars[size_t(index)]->close;
        average = index == 0 ? close : average + (close - average) * 0.2f;
        setValue(0, index, average);
    }
};

// A running sum of volume and the count of bars closing up: two lines from
// a state of two parts.
struct VolumeState {
    double volume = 0;
    int rising = 0;
};
class VolumeAndRises : public RunningStateCalculator<VolumeState> {
public:
    VolumeAndRises() : RunningStateCalculator<VolumeState>(2) {}

protected:
    void step(const std::vector<KLineNode*>& bars, int index, VolumeState& state) override
    {
        const KLineNode* bar = bars[size_t(index)];
        state.volume += double(bar->volume);
        state.rising += bar->close > bar->open ? 1 : 0;
        setValue(0, index, float(state.volume));
        setValue(1, index, float(state.rising));
    }
};

// The fault the check exists for: one running value that every computation
// of a bar advances, so a bar updated live is stepped twice.
class SteppedTwice : public IndicatorCalculator {
public:
    SteppedTwice() : IndicatorCalculator(1) {}

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override
    {
        const float close = bars[size_t(index)]->close;
        m_average = index == 0 ? close : m_average + (close - m_average) * 0.2f;
        setValue(0, index, m_average);
    }
    void onClear() override { m_average = 0; }

private:
    float m_average = 0;
};

// The other fault: the newest bar computed once and never again.
class FrozenNewest : public SmoothedClose {
protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override
    {
        if (index < m_done)
            return;
        SmoothedClose::computeAt(bars, index);
        m_done = index + 1;
    }
    void onClear() override
    {
        SmoothedClose::onClear();
        m_done = 0;
    }

private:
    int m_done = 0;
};

TEST(RunningStateCheckTest, CalculatorsThatKeepTheirStatePass)
{
    EXPECT_TRUE(liveUpdatesMatchRecomputation([] { return std::make_unique<SmoothedClose>(); }));
    EXPECT_TRUE(liveUpdatesMatchRecomputation([] { return std::make_unique<VolumeAndRises>(); }, 30, 12));
}

TEST(RunningStateCheckTest, StepsTwiceAndFrozenBarsAreCaught)
{
    EXPECT_FALSE(liveUpdatesMatchRecomputation([] { return std::make_unique<SteppedTwice>(); }));
    EXPECT_FALSE(liveUpdatesMatchRecomputation([] { return std::make_unique<FrozenNewest>(); }));
}

TEST(IndicatorCalculatorTest, AComputedBarFillsTheBarsBeforeItInOrder)
{
    BarSeries series(10);
    VolumeAndRises skipped;
    skipped.computeBar(series.bars, 6);
    VolumeAndRises full;
    full.computeAll(std::vector<KLineNode*>(series.bars.begin(), series.bars.begin() + 7));
    EXPECT_TRUE(indicator_test::sameValues(skipped, full));
    // An older bar computed again drops the values after it.
    skipped.computeBar(series.bars, 3);
    EXPECT_EQ(skipped.getBarCount(), 4);
    EXPECT_EQ(skipped.getState(3).volume, full.getState(3).volume);
}

TEST(IndicatorCalculatorTest, IndicesOutsideTheBarsAndClearingLeaveNoValues)
{
    BarSeries series(5);
    SmoothedClose calculator;
    calculator.computeBar(series.bars, 5);
    calculator.computeBar(series.bars, -1);
    EXPECT_EQ(calculator.getBarCount(), 0);
    calculator.computeAll(series.bars);
    EXPECT_EQ(calculator.getBarCount(), 5);
    EXPECT_EQ(calculator.getLine(0).size(), 5u);
    calculator.clear();
    EXPECT_EQ(calculator.getBarCount(), 0);
    calculator.computeAll({});
    EXPECT_EQ(calculator.getBarCount(), 0);
}

}  // namespace
