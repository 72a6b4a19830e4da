#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSICalculator.h"

// The RSI sub-pane: three lines of three cycles (lines 1 to 3) on a fixed
// range of 0 to 100, with an upper and a lower level line (the cycles of
// lines 4 and 5, in percent) and their "70%" and "30%" labels beside them.
// Points start at the smallest cycle.
class IndicatorRSI : public CalculatedIndicator<IndicatorRSI, RSICalculator, INDICATOR_RSI> {
public:
    // Cycles taken into 2 to 100, levels into 1 to 99.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    using IndicatorBase::setViewSize;
    void setViewSize(int width, int height) override;
    void computeScale(float barZoom, float halfWidth) override;
    void computePoints(int mode, float progress) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags) override;
    void formatValue(float y) override { showCursorValue(y); }
    void updateValueLabels(KLineNode* node) override;

    int getUpperLevel() const { return m_upperLevel; }
    int getLowerLevel() const { return m_lowerLevel; }
    float getUpperLevelY() const { return m_upperY; }
    float getLowerLevelY() const { return m_lowerY; }
    float getLevelEndX() const { return m_levelEndX; }
    const std::vector<std::vector<engine::Vec2>>& getPoints() const { return m_points; }

private:
    friend CalculatedIndicator;
    IndicatorRSI();

    int m_firstPointIndex = 6;
    int m_upperLevel = 70;
    int m_lowerLevel = 30;
    std::vector<std::string> m_prefixes;
    float m_upperY = 0;
    float m_lowerY = 0;
    float m_levelEndX = 0;
    std::vector<std::vector<engine::Vec2>> m_points;
};
