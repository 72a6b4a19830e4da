#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

// Three simple moving averages of the close over the K-line view (cycles
// 1 to 3650, 5, 10 and 20 by default). A line starts at the first visible
// bar whose index is above its cycle; each label reads "MA<cycle>:".
class IndicatorMA : public CalculatorOverlay<MACalculator> {
public:
    // Made by makeIndicator.
    IndicatorMA();

protected:
    void applyCycles() override;
    bool keepsPoint(size_t line, int index, float y) const override;
    std::string labelPrefix(size_t line) const override;
};
