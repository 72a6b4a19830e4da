/*
 * Supplies the vertical half of linear placement: a running edge that starts at the layout's
 * height and falls with each child, and an x chosen by gravity.
 */
#include "engine/ui/LinearVerticalLayoutManager.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

LinearVerticalLayoutManager* LinearVerticalLayoutManager::create()
{
    auto* manager = new LinearVerticalLayoutManager();
    manager->autorelease();
    return manager;
}

float LinearVerticalLayoutManager::firstEdge(const Size& layoutSize) const
{
    return layoutSize.height;
}

// In a layout 200 wide, a child 60 wide with anchor 0.5 gets x 30 on the left, 170 on the right
// and 100 in the middle. The edge is the child's top, so the anchor lies below it.
Vec2 LinearVerticalLayoutManager::placeAt(float edge, LinearLayoutParameter::LinearGravity gravity,
                                          const Vec2& anchor, const Size& size, const Size& layoutSize) const
{
    float x = anchor.x * size.width;
    switch (gravity) {
    case LinearLayoutParameter::LinearGravity::RIGHT:
        x = layoutSize.width - (1 - anchor.x) * size.width;
        break;
    case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
        x = layoutSize.width / 2 - (0.5f - anchor.x) * size.width;
        break;
    default:
        break;
    }
    return Vec2(x, edge - (1 - anchor.y) * size.height);
}

float LinearVerticalLayoutManager::nextEdge(const Widget* child, const Margin& margin) const
{
    return child->getBottomBoundary() - margin.bottom;
}

}  // namespace engine::ui
