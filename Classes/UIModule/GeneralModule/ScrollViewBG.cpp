/*
 * Replaces the engine's plain visit with one that culls. It computes the container's transform,
 * tests each child against the view and passes the visit on only to children that pass the test.
 * Both the view size and the cull mode feed that test, so the list has to keep them current. The
 * list's hover search uses the same test, so a row that would not be drawn is not hovered either.
 */
#include "Classes/UIModule/GeneralModule/ScrollViewBG.h"

#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/DirectorServices.h"

using namespace engine;

ScrollViewBG* ScrollViewBG::create()
{
    auto* container = new ScrollViewBG();
    return autoreleasedIf(container, container->init());
}

// Only the child's own scale and the container's position count; rotation or a scaled container is
// ignored. Edges that merely touch are outside: in a view 300 high, a row of height 40 is in at
// bottom -39 or 299, and out at -40 or 300.
bool ScrollViewBG::isChildInView(const Node* child) const
{
    const float width = child->getContentSize().width * child->getScaleX();
    const float height = child->getContentSize().height * child->getScaleY();
    const Vec2 place = child->getPosition() + getPosition();
    const Vec2& anchor = child->getAnchorPoint();
    const auto horizontal = [&] {
        const float left = place.x - anchor.x * width;
        return left < m_viewSize.width && left + width > 0;
    };
    const auto vertical = [&] {
        const float bottom = place.y - anchor.y * height;
        return bottom < m_viewSize.height && bottom + height > 0;
    };
    switch (m_cullMode) {
    case kCullHorizontal: return horizontal();
    case kCullVertical: return vertical();
    // With a single bar shown, only that bar's axis is tested. With no bar or both, every child
    // counts as inside and nothing is culled.
    case kCullBoth:
        if (m_cullSubMode == kOnlyVerticalBar)
            return vertical();
        if (m_cullSubMode == kOnlyHorizontalBar)
            return horizontal();
        return true;
    default: return true;
    }
}

void ScrollViewBG::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!m_visible)
        return;

    // The flags are passed down to every visited child, so they are computed before the children
    // are walked.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);

    const bool visibleByCamera = isVisitableByCamera();
    if (m_children.empty()) {
        if (visibleByCamera)
            draw(renderer, m_modelViewTransform, flags);
    } else {
        // The two loops below rely on this order: children with a negative z are visited before
        // the container's own draw, the others after it.
        sortAllChildren();
        // Rows are culled before anything of theirs is computed: a row out
        // of view costs one test.
        const auto visitChild = [&](Node* child) {
            // The row is told the result even when it is culled, so its in-view flag is as fresh
            // as the last visit. Edit mode reads that flag to decide which move buttons fade in.
            const bool inside = isChildInView(child);
            if (auto* row = dynamic_cast<ScrollViewItem*>(child))
                row->setInView(inside);
            if (inside)
                child->visit(renderer, m_modelViewTransform, flags);
        };
        size_t i = 0;
        for (; i < m_children.size(); ++i) {
            Node* child = m_children.at(i);
            if (child->getLocalZOrder() >= 0)
                break;
            visitChild(child);
        }
        if (visibleByCamera)
            draw(renderer, m_modelViewTransform, flags);
        for (; i < m_children.size(); ++i)
            visitChild(m_children.at(i));
    }

    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}
