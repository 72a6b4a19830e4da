#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/ROCCalculator.h"

// The ROC sub-pane: the rate of change over N bars (line 1) and its average
// over M bars (line 2) on a range symmetric about 0, "0" in the middle of
// the axis.
class IndicatorROC : public CalculatedIndicator<IndicatorROC, ROCCalculator, INDICATOR_ROC> {
public:
    // N taken into 1 to 100, M into 1 to 50.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void computePoints(int mode, float progress) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags) override;
    void formatValue(float y) override { showCursorValue(y); }
    void updateValueLabels(KLineNode* node) override;
    // "(N,M)".
    std::string getParamText() const override { return lineCyclesText(2); }

    const std::vector<std::vector<engine::Vec2>>& getPoints() const { return m_points; }

private:
    friend CalculatedIndicator;
    IndicatorROC();

    std::vector<std::vector<engine::Vec2>> m_points;
};
