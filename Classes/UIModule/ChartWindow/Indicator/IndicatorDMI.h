#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DMICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

// The DMI sub-pane: PDI, MDI, ADX and ADXR in the colours of lines 1 to 4
// on a fixed range of 0 to 100. Line 1's cycle is the directional cycle N,
// line 2's the ADX cycle M. Its value row has a fourth label for ADXR.
class IndicatorDMI : public CalculatedIndicator<DMICalculator, INDICATOR_DMI> {
public:
    // Made by makeIndicator.
    IndicatorDMI();

    // The three value labels and a fourth chained to the third.
    bool buildPane(DrawingKLine* klineView, int width, int height, bool overlay) override;
    // Every cycle taken into 1 to 300.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    // Without animation: the scale never changes.
    void computePoints(int mode, float progress) override;
    void updateValueLabels(KLineNode* node) override;
    // "(N,M)".
    std::string getParamText() const override { return lineCyclesText(2); }

    engine::Label* getFourthValueLabel() const { return m_fourthLabel; }

private:
    engine::Label* m_fourthLabel = nullptr;
};
