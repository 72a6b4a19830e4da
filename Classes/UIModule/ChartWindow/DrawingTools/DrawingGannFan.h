#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLabelledLine.h"

#include <array>

// The Gann fan from point 0: nine rays through fractions of the box to
// point 1 (1/8 to 1/2 along its far horizontal, point 1 itself, 1/2 to 1/8
// along its far vertical), every second sector between them filled, each
// ray labelled with its fraction where it passes.
class DrawingGannFan : public DrawingLabelledLine {
public:
    static constexpr int kSectors = DrawingFigures::kGannRays - 1;

    DrawingGannFan();

    void draw(const engine::Mat4& transform) override;
    void refreshGeometry(bool xChanged) override;
    // Complete and inside the whole fan (point 0, the first and the last
    // ray's far end).
    bool hitTest(const engine::Vec2& point) const override;

    const std::array<engine::Vec2, DrawingFigures::kGannRays>& getRayEnds() const { return m_rayEnds; }

private:
    std::array<engine::Vec2, DrawingFigures::kGannRays> m_rayEnds;
    std::array<engine::Vec2, 3 * kSectors> m_sectors;
};
