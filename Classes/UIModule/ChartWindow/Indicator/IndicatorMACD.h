#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CandleRects.h"
#include "Classes/UIModule/ChartWindow/Indicator/CalculatorPane.h"

#include <memory>

class MACDCalculator;

// The MACD pane: the DIFF and DEA lines over the histogram of the MACD
// value, around a zero line in the middle of the drawing height, with a
// range symmetric about 0 that the largest visible absolute value fills
// (−1 to 1 when every value is 0). Histogram bars are at least 2 pixels
// high: upward in the rising-candle colour for a positive value, else
// downward in the falling-candle colour.
class IndicatorMACD : public CalculatorPane {
public:
    // Made by makeIndicator.
    IndicatorMACD();
    ~IndicatorMACD() override;
    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    // Defaults for a vector of the wrong length, cycles clamped to 2 ...
    // 3650, labels in the line colours, title, every bar again; 3, or 0
    // when the lines cannot be taken.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computeScale(float barZoom, float halfWidth) override;
    void computePoints(int mode, float progress) override;
    void addShapes() override;
    void formatValue(float y) override { showCursorValue(y); }
    void updateValueLabels(KLineNode* node) override;
    // "(12,26,9)": short, long and signal cycle.
    std::string getParamText() const override;

    const std::vector<CandleRect>& getHistogram() const { return m_histogram; }
    const std::vector<std::vector<engine::Vec2>>& getPoints() const { return m_points; }

protected:
    // The pane of the type over the calculator's values; the histogram
    // shows the calculator's line `histogramLine`, and only MACD draws the
    // DIFF and DEA lines.
    IndicatorMACD(int type, std::unique_ptr<MACDCalculator> calculator, int histogramLine);

    // The values of the bar at the index in the value labels.
    virtual std::string labelText(int label, int index) const;

    const int m_histogramLine;

private:

    // The per-bar values cover the chart's bars.
    bool hasAllValues() const;

    const int m_macdType;
    std::unique_ptr<MACDCalculator> m_macd;
    int m_cycles[3] = {12, 26, 9};
    std::vector<CandleRect> m_histogram;
    std::vector<std::vector<engine::Vec2>> m_points;
};
