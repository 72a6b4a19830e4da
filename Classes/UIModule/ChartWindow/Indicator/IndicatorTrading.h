#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/VolumeBars.h"

// The volume pane: one solid bar per visible bar of the chart, as tall as
// its volume, in the K-line view's rising or falling colour, scaled so that
// the largest visible volume fills the drawing height. It keeps no line
// settings and computes nothing per bar: the volumes are read from the bars
// when they are laid out. Its value label shows the bar's volume (in lots
// for Shanghai and Shenzhen stocks), its value box the volume at the
// cursor's height.
class IndicatorTrading : public IndicatorBase {
public:
    // Made by makeIndicator.
    IndicatorTrading() = default;

    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    // The pane keeps no lines.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void applySkin() override;
    void computeScale(float barZoom, float halfWidth) override;
    void computePoints(int mode, float progress) override;
    void addShapes() override;
    void formatValue(float y) override;
    void updateValueLabels(KLineNode* node) override;
    void clearValues() override { m_bars.clear(); }
    std::string getParamText() const override { return ""; }

    const std::vector<CandleRect>& getBars() const { return m_bars.getBars(); }

private:
    // Whether the chart shows volumes in lots of 100.
    bool inLots() const;

    VolumeBars m_bars;
};
