#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSICalculator.h"

// The RSI sub-pane: three lines of three cycles (lines 1 to 3) on a fixed
// range of 0 to 100, with an upper and a lower level line (the cycles of
// lines 4 and 5, in percent) and their "70%" and "30%" labels beside them.
// Points start at the smallest cycle.
class IndicatorRSI : public CalculatedIndicator<RSICalculator, INDICATOR_RSI> {
public:
    // Made by makeIndicator.
    IndicatorRSI();

    // Cycles taken into 2 to 100, levels into 1 to 99.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;

private:
    int firstPointIndex() const override { return smallestCycle(3); }
    // The levels at their share of the drawing height.
    void placeLevelsAfterLayout() override;

    int m_upperLevel = 70;
    int m_lowerLevel = 30;
};
