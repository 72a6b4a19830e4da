#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Whether the children a node's opacity cascades to all draw a change of it
// alone (Node::drawsRecolouredAlone); true when it cascades to none.
inline bool cascadeDrawsRecolouredAlone(const Node& node)
{
    if (!node.isCascadeOpacityEnabled())
        return true;
    for (size_t i = 0; i < node.getChildrenCount(); ++i) {
        if (!node.getChildren().at(i)->drawsRecolouredAlone())
            return false;
    }
    return true;
}

}  // namespace engine
