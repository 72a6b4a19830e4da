#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

// The rail over the K-line view: simple averages of the close, the high and
// the low over one cycle N (line 1's, 1 to 300, 28 by default; the cycles of
// lines 2 and 3 do nothing), each line through its points above the view's
// foot. The values read "MA_CLOSE:", "MA_HIGH:" and "MA_LOW:"; the title is
// "RAIL(N)".
class IndicatorRAIL : public CalculatorOverlay<MACalculator> {
public:
    // Made by makeIndicator.
    IndicatorRAIL();

protected:
    void applyCycles() override;
    std::string labelPrefix(size_t line) const override;
};
