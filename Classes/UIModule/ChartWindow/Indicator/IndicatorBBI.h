#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/BBICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The BBI sub-pane: the bull-and-bear index and the close, in one scale
// that the closes on screen set. The four cycles are the periods of the
// averages; line 1's is the pane's cycle, where the points start.
class IndicatorBBI : public CalculatedIndicator<BBICalculator, INDICATOR_BBI> {
public:
    // Made by makeIndicator.
    IndicatorBBI();

    // Each cycle taken into 1 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    // The value at the cursor height with fewer decimals for larger values.
    void formatValue(float y) override { showCursorValueShortened(y); }
    void updateValueLabels(KLineNode* node) override;
    // "(a,b,c,d)": the four cycles.
    std::string getParamText() const override { return lineCyclesText(4); }

};
