#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vector.h"

namespace engine {
class Node;
}

namespace engine::ui {

class LayoutManager;

// What a layout manager needs of the container it arranges.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;

    // A new manager for the container's layout type, autoreleased; null when
    // the children keep their own positions.
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const Vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

}  // namespace engine::ui
