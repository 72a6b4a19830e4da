#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/ASICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The ASI sub-pane: the swing values summed over N bars (line 1, N within
// 5 to 300) and their average ASIMA over M bars (line 2), with points from
// bar N on, on a range symmetric about 0 with "0" in the middle of the axis.
class IndicatorASI : public CalculatedIndicator<ASICalculator, INDICATOR_ASI> {
public:
    // Made by makeIndicator.
    IndicatorASI();

    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M)".
    std::string getParamText() const override { return lineCyclesText(2); }

};
