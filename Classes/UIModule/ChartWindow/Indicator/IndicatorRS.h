#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSCalculator.h"

// The relative-strength sub-pane: two lines of two cycles over a range from
// the smallest to the largest value on screen (from bar 14 on; the first
// bar on screen always counts). Points start at the smaller cycle.
class IndicatorRS : public CalculatedIndicator<RSCalculator, INDICATOR_RS> {
public:
    // Made by makeIndicator.
    IndicatorRS();

    // Both cycles taken into 2 to 100.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;

private:
    int firstPointIndex() const override { return smallestCycle(2); }
};
