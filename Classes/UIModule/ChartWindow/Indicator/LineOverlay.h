#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorPane.h"

// Lines over the K-line view in its price mapping: the overlay has no scale
// or time labels of its own and draws the points that its computePoints
// makes, one list per line.
class LineOverlay : public CalculatorPane {
public:
    void updateTimeLabels(const std::vector<KLineTimeLabel>&) override {}
    void computeScale(float, float) override {}
    void addShapes() override { addLines(m_points); }

    const std::vector<std::vector<engine::Vec2>>& getPoints() const { return m_points; }

protected:
    using CalculatorPane::CalculatorPane;

    std::vector<std::vector<engine::Vec2>> m_points;
};
