#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CCICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The CCI sub-pane: one line over a range symmetric about 0, with a reddish
// level line at +L and a greenish one at -L, each with its label beside it.
// Line 1's cycle is the period N, line 2's the level L.
class IndicatorCCI : public CalculatedIndicator<CCICalculator, INDICATOR_CCI> {
public:
    // Made by makeIndicator.
    IndicatorCCI();

    // Both cycles taken into 2 to 3650.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;

private:
    // The lines at +L and -L in the present scale.
    void placeLevelLines();

    int m_level = 100;
};
