#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/PBXCalculator.h"

// The six waterfall lines of PBXCalculator over the K-line view, each with
// its own cycle (1 to 100; 4, 6, 9, 13, 18 and 24 by default) and six value
// labels "PBX<cycle>:" in the view's header. A line runs through its points
// above the view's foot; the title names the first three cycles,
// "PBX(4,6,9)", the parameter text all six.
class IndicatorPBX : public CalculatorOverlay<PBXCalculator> {
public:
    // Made by makeIndicator.
    IndicatorPBX() : CalculatorOverlay(INDICATOR_PBX, {1, 100, 6, 3, 6, 6}) {}

protected:
    void applyCycles() override { calculator().setCycles(m_cycles); }
    std::string labelPrefix(size_t line) const override { return "PBX" + std::to_string(m_cycles[line]) + ":"; }
};
