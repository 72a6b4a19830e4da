#include "engine/scene/ChildrenVisit.h"

#include "engine/scene/Node.h"

namespace engine {

void visitChildrenAroundDraw(Node* node, Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (!child || child->getLocalZOrder() >= 0)
            break;
        child->visit(renderer, transform, flags);
    }
    if (node->isVisitableByCamera())
        node->draw(renderer, transform, flags);
    for (; i < children.size(); ++i) {
        if (Node* child = children.at(i))
            child->visit(renderer, transform, flags);
    }
}

}  // namespace engine
