#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/DKBYCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The DKBY sub-pane: BUY and SELL, the cycles of lines 1 to 3 being the
// smoothing P, the window W and the weight K; points from the smaller of P
// and W on. The range reaches down to the smallest value on screen and up
// to the largest size of a value.
class IndicatorDKBY : public CalculatedIndicator<DKBYCalculator, INDICATOR_DKBY> {
public:
    // Made by makeIndicator.
    IndicatorDKBY();

    // Each cycle taken into 1 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(P,W,K)".
    std::string getParamText() const override { return lineCyclesText(3); }

};
