#pragma once

#include "engine/ui/LinearLayoutManager.h"

namespace engine::ui {

// Stacks the child widgets from the layout's top down, each on the left,
// the right or in the middle by its gravity, with its left and top margins;
// the bottom margin spaces it from the next.
class LinearVerticalLayoutManager : public LinearLayoutManager {
public:
    static LinearVerticalLayoutManager* create();

protected:
    float firstEdge(const Size& layoutSize) const override;
    Vec2 placeAt(float edge, LinearLayoutParameter::LinearGravity gravity, const Vec2& anchor, const Size& size,
                 const Size& layoutSize) const override;
    float nextEdge(const Widget* child, const Margin& margin) const override;
};

}  // namespace engine::ui
