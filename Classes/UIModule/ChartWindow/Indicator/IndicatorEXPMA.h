#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/EXPMACalculator.h"

// Four exponential moving averages of the close over the K-line view
// (cycles 0 to 300, 5, 10, 20 and 60 by default; a cycle of 0 switches its
// line off). A line runs from the first visible bar, through the points
// above the view's foot; each label reads "MA<line number>:". A live update
// of the newest bar starts from the running values the bar before it left.
class IndicatorEXPMA : public CalculatorOverlay<EXPMACalculator> {
public:
    // Made by makeIndicator.
    IndicatorEXPMA();

protected:
    void applyCycles() override;
    bool keepsPoint(size_t line, int index, float y) const override;
    std::string labelPrefix(size_t line) const override;
};
