#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/SMMACalculator.h"

// The smoothed averages JAW, TEETH and LIPS of SMMACalculator over the
// K-line view. The four line cycles p1 to p4 (each 1 to 300; 13, 8, 5 and 3
// by default) are the cycles and shifts; line 4 only gives the LIPS shift,
// so three lines and three value labels ("JAW:", "TEETH:", "LIPS:") show.
// Each line runs through its points above the view's foot; the title is
// "SMMA(p1)".
class IndicatorSMMA : public CalculatorOverlay<SMMACalculator> {
public:
    // Made by makeIndicator.
    IndicatorSMMA();

protected:
    void applyCycles() override;
    std::string labelPrefix(size_t line) const override;
};
