#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/ROCCalculator.h"

// The ROC sub-pane: the rate of change over N bars (line 1) and its average
// over M bars (line 2) on a range symmetric about 0, "0" in the middle of
// the axis.
class IndicatorROC : public CalculatedIndicator<ROCCalculator, INDICATOR_ROC> {
public:
    // Made by makeIndicator.
    IndicatorROC();

    // N taken into 1 to 100, M into 1 to 50.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M)".
    std::string getParamText() const override { return lineCyclesText(2); }

};
