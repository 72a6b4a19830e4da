#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLabelledLine.h"

#include <array>
#include <utility>

// The Fibonacci retracement of the trend from point 0 to point 1: ten
// price levels across the whole pane with every second band between them
// filled, each labelled with its ratio and price left of point 0. A press
// at any level's height selects it and brings its handle to the middle of
// the pane.
class DrawingFibRetracement : public DrawingLabelledLine {
public:
    DrawingFibRetracement();

    void draw(const engine::Mat4& transform) override;
    void refreshGeometry(bool xChanged) override;
    // Within 20 of any level's height, wherever the pointer's x.
    bool hitTest(const engine::Vec2& point) const override;
    void onPressed() override;

    // Left and right end of each level, between the points' x.
    const std::array<std::pair<engine::Vec2, engine::Vec2>, DrawingFigures::kFibLevels>& getLevels() const
    {
        return m_levels;
    }

private:
    // The width of the view's pane, 9999 without one.
    float paneWidth() const;

    std::array<std::pair<engine::Vec2, engine::Vec2>, DrawingFigures::kFibLevels> m_levels;
};
