#pragma once

#include "engine/ui/LinearLayoutManager.h"

namespace engine::ui {

// Lines the child widgets up from the layout's left edge, each at the top,
// the bottom or in the middle by its gravity, with its left and top margins;
// the right margin spaces it from the next.
class LinearHorizontalLayoutManager : public LinearLayoutManager {
public:
    static LinearHorizontalLayoutManager* create();

protected:
    float firstEdge(const Size& layoutSize) const override;
    Vec2 placeAt(float edge, LinearLayoutParameter::LinearGravity gravity, const Vec2& anchor, const Size& size,
                 const Size& layoutSize) const override;
    float nextEdge(const Widget* child, const Margin& margin) const override;
};

}  // namespace engine::ui
