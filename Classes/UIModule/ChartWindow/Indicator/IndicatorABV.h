#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/OnBalancePane.h"

// The ABV sub-pane: on-balance volume (line 1) with its averages ABV1 and
// ABV2 (lines 2 and 3). ABV1's period is line 3's cycle and ABV2's line 2's,
// so with the defaults ABV1 averages 12 bars and ABV2 26.
class IndicatorABV : public OnBalancePane<INDICATOR_ABV> {
public:
    // Made by makeIndicator.
    IndicatorABV();

    // Cycles taken into 1 to 300, line 1's held at 1.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    // "(ABV1's period,ABV2's period)".
    std::string getParamText() const override;

};
