#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDataRange.h"

// The price range between two points: the rectangle with its horizontal
// edges, a vertical arrow at mid width and a box that reads "10(9.09%)",
// the difference and its percentage of the second point's price.
class DrawingPriceRange : public DrawingDataRange {
public:
    DrawingPriceRange();

    void layoutLabels() override;
    void createPriceLabel() override;
    // It has no range label.
    void createRangeLabel() override {}
    engine::Label* getPriceLabel() const override { return m_priceLabel; }
    const std::array<engine::Vec2, 4>& getPriceArrow() const { return m_priceArrow; }

protected:
    explicit DrawingPriceRange(int type);
    void layoutPriceArrow();
    void drawEdges() const override;
    void drawArrows() const override;

private:
    std::array<engine::Vec2, 4> m_priceArrow;
    engine::Label* m_priceLabel = nullptr;
};
