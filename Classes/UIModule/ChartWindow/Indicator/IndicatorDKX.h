#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/DKXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The DKX sub-pane: the long-short line and its average DKXMA over the
// cycle (line 1's, 10 to 300; line 2's is not used), with points from the
// cycle on, on the range of the long-short line.
class IndicatorDKX : public CalculatedIndicator<DKXCalculator, INDICATOR_DKX> {
public:
    // Made by makeIndicator.
    IndicatorDKX();

    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;

};
