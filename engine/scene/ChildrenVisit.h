#pragma once

#include "engine/core/Mat4.h"

#include <cstdint>

namespace engine {

class Node;
class Renderer;

// Visits the node's children that stand below z 0, in the order they stand
// in its child list, then queues the node's own drawing when the visiting
// camera sees it, then visits the other children. The transform is the
// node's model-view transform, already loaded by the caller.
void visitChildrenAroundDraw(Node* node, Renderer* renderer, const Mat4& transform, uint32_t flags);

}  // namespace engine
