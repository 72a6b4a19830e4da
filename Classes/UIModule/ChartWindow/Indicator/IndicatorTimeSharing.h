#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/LineOverlay.h"

#include <memory>

class TimeSharingCalculator;

// The time-sharing average line over the K-line view: the running
// volume-weighted average price from the first bar of the pane, in the
// view's price mapping. One line setting (the cycle, 5 to 300, shows only in
// the title "TIME(<cycle>)"); its value label reads the language text
// "average" and the average of the bar under the cursor.
class IndicatorTimeSharing : public LineOverlay {
public:
    // Made by makeIndicator.
    IndicatorTimeSharing();
    ~IndicatorTimeSharing() override;

    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    // The default line for a vector of the wrong length, the cycle clamped,
    // the label in the line colour, title, every bar again; 1, or 0 when
    // the line cannot be taken.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void setViewSize(int width, int height) override;
    void computePoints(int mode, float progress) override;
    void showPane() override { setVisible(true); }
    void hidePane() override { setVisible(false); }
    void updateValueLabels(KLineNode* node) override;

private:
    explicit IndicatorTimeSharing(std::unique_ptr<TimeSharingCalculator> average);

    std::unique_ptr<TimeSharingCalculator> m_average;
};
