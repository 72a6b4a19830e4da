#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/VRCalculator.h"

// The volume-ratio sub-pane: one line over N bars (line 1's cycle) on a
// range from the smallest to the largest value on screen, with grey level
// lines at the lower and the upper level (the cycles of lines 2 and 3, in
// percent) and their labels beside them. A bar reading 0 gets no point.
class IndicatorVR : public CalculatedIndicator<VRCalculator, INDICATOR_VR> {
public:
    // Made by makeIndicator.
    IndicatorVR();

    // N taken into 1 to 300, the lower level into 1 to 150, the upper into
    // 150 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    // The line's points, then the level lines and their labels at the
    // heights of their values.
    void computePoints(int mode, float progress) override;
    // The value at the cursor height with fewer decimals for larger values.
    void formatValue(float y) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,lower,upper)".
    std::string getParamText() const override { return lineCyclesText(3); }

private:
    int m_lowerLevel = 100;
    int m_upperLevel = 200;
};
