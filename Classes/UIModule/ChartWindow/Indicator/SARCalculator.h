#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

// The running state of the parabolic stop-and-reverse at the end of a bar.
struct SARState {
    float sar = 0;
    float factor = 0.02f;
    bool up = true;
    bool reversedToUp = false;
    bool reversedToDown = false;

    bool operator==(const SARState& other) const
    {
        return sar == other.sar && factor == other.factor && up == other.up && reversedToUp == other.reversedToUp &&
               reversedToDown == other.reversedToDown;
    }
};

// The parabolic stop-and-reverse: a value per bar that trails the prices
// with a factor growing by 0.02 (at most 0.1) on every new extreme, and
// reverses to the extreme of the last N bars when the close crosses it.
// Line VALUE holds the value, line TREND 1 for a bar stepped in the up trend
// and 0 otherwise; bar 0 reads 0, 0.
//
// The state starts from the first N bars (SAR at their lowest low in an up
// trend, or at their highest high in a down trend when bar 0 closed above
// bar N − 1); with fewer than N bars it starts at 0, up, 0.02. Every bar is
// stepped from the state the bar before it left, so a live update never
// steps a bar twice; a change of the first N bars (or the chart reaching N
// bars) computes every bar again.
class SARCalculator : public RunningStateCalculator<SARState> {
public:
    enum Line { VALUE = 0, TREND = 1 };
    static constexpr float kFactorStep = 0.02f;
    static constexpr float kFactorCap = 0.1f;

    SARCalculator() : RunningStateCalculator<SARState>(2) {}

    // At least 1; values are recomputed by the caller.
    void setCycle(int n) { m_cycle = n > 1 ? n : 1; }
    int getCycle() const { return m_cycle; }

    // The state the first bar starts from over these bars.
    SARState startOf(const std::vector<KLineNode*>& bars) const;

protected:
    void step(const std::vector<KLineNode*>& bars, int index, SARState& state) override;
    bool restartsFromFirstBar(const std::vector<KLineNode*>& bars) const override;

private:
    // The highest high and the lowest low of the N bars up to the index; both
    // 0 when fewer than N bars lead up to it.
    void windowExtremes(const std::vector<KLineNode*>& bars, int index, float& highest, float& lowest) const;

    int m_cycle = 10;
    // The start that the kept values were computed from.
    SARState m_start;
};
