#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/MACDCalculator.h"

// The MACD lines and one more, OSMA: the MACD value less the mean of the
// MACD values of the signal cycle's bars up to it (summed and divided in
// single precision; the first bar's 0 counts while it is among them). The
// mean is 0 until a whole signal cycle of bars is there, and the second bar
// has OSMA = MACD.
class OSMACalculator : public MACDCalculator {
public:
    static constexpr int kOsma = kLineCount;

    OSMACalculator() : MACDCalculator(kLineCount + 1) {}

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;
};
