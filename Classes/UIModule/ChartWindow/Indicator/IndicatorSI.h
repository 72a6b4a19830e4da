#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/SICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The SI sub-pane: the swing index of each bar, one line from bar 1 on, on
// a range symmetric about 0 with "0" in the middle of the axis. The line's
// cycle is always 1.
class IndicatorSI : public CalculatedIndicator<SICalculator, INDICATOR_SI> {
public:
    // Made by makeIndicator.
    IndicatorSI();

    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    std::string getParamText() const override { return ""; }

};
