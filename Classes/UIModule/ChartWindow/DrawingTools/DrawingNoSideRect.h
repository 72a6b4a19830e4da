#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRect.h"

// The rectangle without outline: only its fill, in the tool's colour at
// 15 %. The skin step gives it skin colour 5, so a colour picked for it
// lasts until the skin is next applied.
class DrawingNoSideRect : public DrawingRect {
public:
    DrawingNoSideRect();

    void applySkin() override;
    void draw(const engine::Mat4& transform) override;
};
