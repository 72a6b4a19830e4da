#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"

// The Bollinger band over the K-line view: the upper, middle and lower line
// of BOLLCalculator over N bars (line 1's cycle, 2 to 3650, 20 by default;
// the cycles of lines 2 and 3 do nothing). The band starts at the first
// visible bar above N; its values read "U:", "M:" and "L:" in the view's
// header, and the title is "BOLL(N)".
class IndicatorBOLL : public CalculatorOverlay<BOLLCalculator> {
public:
    // Made by makeIndicator.
    IndicatorBOLL();

protected:
    void applyCycles() override { calculator().setCycle(m_cycles.front()); }
    bool keepsPoint(size_t line, int index, float y) const override;
    std::string labelPrefix(size_t line) const override;
};
