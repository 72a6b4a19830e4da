#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorPane.h"
#include "Classes/UIModule/ChartWindow/Indicator/SARCalculator.h"

class DrawSar;

// The parabolic stop-and-reverse over the K-line view: a dot per visible bar
// at its SARCalculator value in the view's price mapping, below the bars in
// line 1's colour while the trend is up and in line 2's while it is down.
// Line 3's cycle is N (every cycle 1 to 100, 10 by default). The dots are
// sprites of a DrawSar batch; without the frame "sar.png" the indicator
// cannot be made. Its value reads "SAR<N>: <value>" in the view's header,
// coloured by the bar's trend; the title is "SAR(N)".
class IndicatorSAR : public CalculatorPane {
public:
    static constexpr int kLines = 3;
    // Line 3's cycle is N.
    static constexpr int kCycleLine = 2;

    // Where a visible bar's dot stands and whether its bar is up.
    struct Dot {
        engine::Vec2 position;
        bool up;
    };

    // Made by makeIndicator.
    IndicatorSAR();

    using IndicatorBase::setViewSize;
    void setViewSize(int width, int height) override;
    // The dots are the batch's sprites; an overlay draws no cursor lines.
    void addShapes() override {}
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void updateTimeLabels(const std::vector<KLineTimeLabel>&) override {}
    void computeScale(float, float) override {}
    // Every visible bar's dot at its current place, then the batch laid out.
    void computePoints(int mode, float progress) override;
    void showPane() override { setVisible(true); }
    void hidePane() override { setVisible(false); }
    void updateValueLabels(KLineNode* node) override;
    std::string getParamText() const override { return ""; }
    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;

    const SARCalculator& getCalculator() const { return m_calculator; }
    const std::vector<Dot>& getDots() const { return m_dots; }
    DrawSar* getBatch() const { return m_batch; }
    const engine::Color4F& getLineColour(size_t line) const { return m_lineSettings[line].color; }

private:
    SARCalculator m_calculator;
    DrawSar* m_batch = nullptr;
    std::vector<Dot> m_dots;
};
