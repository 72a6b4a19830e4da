#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The MACD of the close: a short and a long exponential average, their
// difference (DIFF), its exponential signal average (DEA) and the histogram
// value MACD = 2 × (DIFF − DEA). One exponential step with cycle n is
// previous × (n − 1) / (n + 1) + 2 × x / (n + 1), the two terms divided
// separately in single precision. The first bar stays 0; the second steps
// from the first bar's close (and a DEA of 0); every later bar from the
// values of the bar before it.
class MACDCalculator : public IndicatorCalculator {
public:
    enum Line { kShortEMA, kLongEMA, kDiff, kDea, kMacd, kLineCount };

    MACDCalculator() : MACDCalculator(kLineCount) {}

    // Short, long and signal cycle, each at least 1; values are recomputed
    // by the caller.
    void setCycles(int shortCycle, int longCycle, int signalCycle);
    int getSignalCycle() const { return m_signal; }

protected:
    explicit MACDCalculator(int lineCount) : IndicatorCalculator(lineCount) {}

    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_short = 12;
    int m_long = 26;
    int m_signal = 9;
};
