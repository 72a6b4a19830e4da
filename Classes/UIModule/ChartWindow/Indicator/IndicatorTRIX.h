#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/TRIXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The TRIX sub-pane: the rate of change of the triple average over N bars
// (line 1) and its signal over M bars (line 2), with points from bar N on,
// on a range symmetric about 0 that both lines set, "0" in the middle.
class IndicatorTRIX : public CalculatedIndicator<TRIXCalculator, INDICATOR_TRIX> {
public:
    // Made by makeIndicator.
    IndicatorTRIX();

    // Each cycle taken into 1 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M)".
    std::string getParamText() const override { return lineCyclesText(2); }

};
