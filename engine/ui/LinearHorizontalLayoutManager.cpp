/*
 * Supplies the horizontal half of linear placement: a running edge that starts at zero and grows
 * to the right, and a height chosen by gravity.
 */
#include "engine/ui/LinearHorizontalLayoutManager.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

LinearHorizontalLayoutManager* LinearHorizontalLayoutManager::create()
{
    auto* manager = new LinearHorizontalLayoutManager();
    manager->autorelease();
    return manager;
}

float LinearHorizontalLayoutManager::firstEdge(const Size& /*layoutSize*/) const
{
    return 0;
}

// In a layout 100 high, a child 40 high with anchor 0.5 gets y 80 at the top, 20 at the bottom and
// 50 in the middle. Gravities without a case here end up at the top.
Vec2 LinearHorizontalLayoutManager::placeAt(float edge, LinearLayoutParameter::LinearGravity gravity,
                                            const Vec2& anchor, const Size& size, const Size& layoutSize) const
{
    const float x = edge + anchor.x * size.width;
    float y = layoutSize.height - (1 - anchor.y) * size.height;
    switch (gravity) {
    case LinearLayoutParameter::LinearGravity::BOTTOM:
        y = anchor.y * size.height;
        break;
    case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
        y = layoutSize.height / 2 - (0.5f - anchor.y) * size.height;
        break;
    default:
        break;
    }
    return Vec2(x, y);
}

float LinearHorizontalLayoutManager::nextEdge(const Widget* child, const Margin& margin) const
{
    return child->getRightBoundary() + margin.right;
}

}  // namespace engine::ui
