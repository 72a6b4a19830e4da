#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/OnBalancePane.h"

// The OBV sub-pane: the on-balance volume alone, titled "OBV"; its one
// line's cycle is always 1. The top of its range is never below 0.
class IndicatorOBV : public OnBalancePane<INDICATOR_OBV> {
public:
    // Made by makeIndicator.
    IndicatorOBV();

    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    std::string getParamText() const override { return ""; }

};
