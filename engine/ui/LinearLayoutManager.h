#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/ui/LayoutManager.h"
#include "engine/ui/LinearLayoutParameter.h"

namespace engine::ui {

class Widget;

// What the horizontal and the vertical linear managers share: the child
// widgets that have a linear layout parameter are placed in order from an
// edge of the layout, each moved by its left and top margins, and the edge
// moves on past each one.
class LinearLayoutManager : public LayoutManager {
public:
    void doLayout(LayoutProtocol* layout) override;

protected:
    // Where the first child goes along the direction.
    virtual float firstEdge(const Size& layoutSize) const = 0;
    // The position of a child of the anchor and size placed at the edge,
    // before its margins.
    virtual Vec2 placeAt(float edge, LinearLayoutParameter::LinearGravity gravity, const Vec2& anchor,
                         const Size& size, const Size& layoutSize) const = 0;
    // Where the next child goes after the placed one.
    virtual float nextEdge(const Widget* child, const Margin& margin) const = 0;
};

}  // namespace engine::ui
