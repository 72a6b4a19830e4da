#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/KDJCalculator.h"

// The KDJ sub-pane: K, D and J in the colours of lines 1 to 3, whose cycles
// are the window N and the smoothings M1 and M2, with points from bar N on.
// The range runs from the lowest to the highest J on screen (J leaves 0 to
// 100 where K and D part), 0 to 100 while J is 0 throughout.
class IndicatorKDJ : public CalculatedIndicator<KDJCalculator, INDICATOR_KDJ> {
public:
    // Made by makeIndicator.
    IndicatorKDJ();

    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    // Each cycle taken into 2 to 3650.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M1,M2)".
    std::string getParamText() const override { return lineCyclesText(3); }

private:
    int firstPointIndex() const override { return m_calculator.getWindow(); }
};
