#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/DMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The DMA sub-pane: the difference of the averages over the cycles of
// lines 1 and 2 and its average AMA over line 3's cycle, with points from
// the longer period on, on the range of the difference.
class IndicatorDMA : public CalculatedIndicator<DMACalculator, INDICATOR_DMA> {
public:
    // Made by makeIndicator.
    IndicatorDMA();

    // Each cycle taken into 1 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(A,B,M)".
    std::string getParamText() const override { return lineCyclesText(3); }

};
