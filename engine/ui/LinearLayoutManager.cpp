/*
 * Walks a layout's children in order, carrying one edge from each placed child to the next. Nodes
 * that aren't widgets or lack a linear parameter are skipped and take up no room.
 */
#include "engine/ui/LinearLayoutManager.h"

#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void LinearLayoutManager::doLayout(LayoutProtocol* layout)
{
    const Size layoutSize = layout->getLayoutContentSize();
    float edge = firstEdge(layoutSize);
    const Vector<Node*>& children = layout->getLayoutElements();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* child = dynamic_cast<Widget*>(children.at(i));
        if (!child)
            continue;
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        if (!parameter)
            continue;
        Vec2 position = placeAt(edge, parameter->getGravity(), child->getAnchorPoint(), child->getContentSize(),
                                layoutSize);
        const Margin& margin = parameter->getMargin();
        position.x += margin.left;
        // The y axis points up, so a top margin lowers the child.
        position.y -= margin.top;
        child->setPosition(position);
        // Must follow setPosition, since the next edge is read from the child's placed box.
        edge = nextEdge(child, margin);
    }
}

}  // namespace engine::ui
