#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/LineOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/MMVCalculator.h"

// The MMV overlay: one line over the K-line view in its price mapping, the
// smoothed trend of the closes, in line 1's colour and width. Line 1's
// cycle is the smoothing N (2 to 300), line 2's the trend window M (1 to
// 99); line 3's (1 to 99) is only shown. The line runs from the first
// visible bar, along the closes where there is no trend yet; its value
// label reads "MMV:" in the view's header.
class IndicatorMMV : public LineOverlay {
public:
    // Made by makeIndicator.
    IndicatorMMV();

    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    using IndicatorBase::setViewSize;
    void setViewSize(int width, int height) override;
    void computePoints(int mode, float progress) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M,third)".
    std::string getParamText() const override { return lineCyclesText(3); }

    const MMVCalculator& getCalculator() const { return m_calculator; }

private:
    MMVCalculator m_calculator;
};
