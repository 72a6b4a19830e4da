#pragma once

#include "engine/core/Mat4.h"
#include "engine/core/Vector.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {

class Renderer;

// Visits the children that stand below z 0, in the order they stand in the
// list, then runs drawBetween, then visits the other children. The transform
// is the parent's model-view transform, already loaded by the caller.
template <typename DrawBetween>
void visitChildrenAround(const Vector<Node*>& children, Renderer* renderer, const Mat4& transform, uint32_t flags,
                         DrawBetween drawBetween)
{
    size_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (!child || child->getLocalZOrder() >= 0)
            break;
        child->visit(renderer, transform, flags);
    }
    drawBetween();
    for (; i < children.size(); ++i) {
        if (Node* child = children.at(i))
            child->visit(renderer, transform, flags);
    }
}

// The same for the node's own children with its own drawing between, queued
// when the visiting camera sees it.
void visitChildrenAroundDraw(Node* node, Renderer* renderer, const Mat4& transform, uint32_t flags);

}  // namespace engine
