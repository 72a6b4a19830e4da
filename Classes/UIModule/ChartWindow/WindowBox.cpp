/*
 * Joins the boxes of nodes under different parents into one window-space box and tests two such
 * boxes for real overlap, keeping no state.
 */
#include "Classes/UIModule/ChartWindow/WindowBox.h"

#include "engine/scene/Node.h"

#include <algorithm>

using namespace engine;

Rect windowBoxOf(std::initializer_list<const Node*> nodes)
{
    bool any = false;
    Vec2 low;
    Vec2 high;
    for (const Node* node : nodes) {
        if (node == nullptr)
            continue;
        const Rect box = node->getBoundingBox();
        const Node* parent = node->getParent();
        Vec2 a = box.origin;
        Vec2 b(box.getMaxX(), box.getMaxY());
        // A bounding box is in the parent's space; a node without a parent is taken as is.
        if (parent != nullptr) {
            a = parent->convertToWorldSpace(a);
            b = parent->convertToWorldSpace(b);
        }
        // The first box replaces the zero corners, which would otherwise pull the window origin
        // in.
        low = any ? Vec2(std::min(low.x, a.x), std::min(low.y, a.y)) : a;
        high = any ? Vec2(std::max(high.x, b.x), std::max(high.y, b.y)) : b;
        any = true;
    }
    return any ? Rect(low.x, low.y, high.x - low.x, high.y - low.y) : Rect::ZERO;
}

bool boxesOverlap(const Rect& a, const Rect& b)
{
    // Boxes ending at 10 and starting at 9.995 count as touching, which absorbs rounding.
    constexpr float kTouch = 0.01f;
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0)
        return false;
    return a.origin.x < b.getMaxX() - kTouch && a.getMaxX() > b.origin.x + kTouch &&
           a.origin.y < b.getMaxY() - kTouch && a.getMaxY() > b.origin.y + kTouch;
}
