#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPriceRange.h"

// The combined range: the whole outline, both arrows, and one box with the
// price text in its upper half and the bars and time in its lower half.
class DrawingDataPriceRange : public DrawingPriceRange {
public:
    DrawingDataPriceRange();

    void layoutLabels() override;
    void createRangeLabel() override { DrawingDataRange::createRangeLabel(); }

protected:
    void drawEdges() const override;
    void drawArrows() const override;
};
