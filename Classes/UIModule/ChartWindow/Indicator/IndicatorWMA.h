#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/WMACalculator.h"

// The four weighted averages of WMACalculator over the K-line view, all of
// one cycle N (line 1's, 1 to 300, 14 by default; the other cycles do
// nothing). Each line runs through its points above the view's foot; the
// values read "WMA1:" to "WMA4:", the fourth label chained after the third,
// and the title is "WMA(N)".
class IndicatorWMA : public CalculatorOverlay<WMACalculator> {
public:
    // Made by makeIndicator.
    IndicatorWMA() : CalculatorOverlay(INDICATOR_WMA, {1, 300, 1, 1, 1, 4}) { m_cycle = 14; }

protected:
    void applyCycles() override { calculator().setCycle(m_cycles.front()); }
    std::string labelPrefix(size_t line) const override { return "WMA" + std::to_string(line + 1) + ":"; }
};
