#pragma once

#include <cstdint>
#include <vector>

class DrawingKLine;
class ShapeGathering;

// A solid bar of an indicator pane in one of the K-line view's candle
// colours: 0 rising, 1 falling, 2 the third (forecast) colour; 255 marks a
// bar that is not drawn.
struct CandleRect {
    static constexpr uint8_t kHidden = 255;

    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    uint8_t colour = kHidden;
};

// Fills every bar of a colour below 3 in the view's colour of that index,
// with alpha blending, among the shapes of the pane's draw pass.
void addCandleRects(const DrawingKLine& view, const std::vector<CandleRect>& rects, ShapeGathering& shapes);
