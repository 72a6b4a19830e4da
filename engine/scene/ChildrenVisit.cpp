/*
 * Puts a node's own draw between its two groups of children; an unseen node skips its draw, yet
 * its children are visited.
 */
#include "engine/scene/ChildrenVisit.h"

namespace engine {

void visitChildrenAroundDraw(Node* node, Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    visitChildrenAround(node->getChildren(), renderer, transform, flags, [&] {
        if (node->isVisitableByCamera())
            node->draw(renderer, transform, flags);
    });
}

}  // namespace engine
