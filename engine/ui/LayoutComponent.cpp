/*
 * Sizes and places a node inside its parent, treating the two axes separately with the same
 * arithmetic. A refresh copies the node's size and position, lets the shared axis step change the
 * copies, writes them back and then hands the node to the helper. The percent setters run the
 * other way: they resize the node at once and then measure the margins from its new box. Without
 * an owner and a parent there is nothing to measure against, so both paths leave the node as it
 * is.
 */
#include "engine/ui/LayoutComponent.h"

#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"

#include <algorithm>

namespace engine::ui {

const char* const LayoutComponent::COMPONENT_NAME = "__ui_layout";

LayoutComponent::LayoutComponent() { m_name = COMPONENT_NAME; }

LayoutComponent* LayoutComponent::create()
{
    auto* component = new LayoutComponent();
    return autoreleasedIf(component, component->init());
}

bool LayoutComponent::init() { return true; }

void LayoutComponent::setUsingPercentContentSize(bool enabled)
{
    m_usingPercentWidth = m_usingPercentHeight = enabled;
}

void LayoutComponent::setPercentContentSize(float width, float height)
{
    setPercentWidth(width);
    setPercentHeight(height);
}

// The fraction is stored even when it can't be applied yet, so a later refresh can use it. A
// percent of 0.5 in a parent 400 wide makes the owner 200 wide.
void LayoutComponent::setPercentWidth(float percent)
{
    m_percentWidth = percent;
    if (!m_usingPercentWidth || !m_owner)
        return;
    Node* parent = m_owner->getParent();
    if (!parent)
        return;
    Size size = m_owner->getContentSize();
    size.width = parent->getContentSize().width * m_percentWidth;
    m_owner->setContentSize(size);
    // The width has changed around an unmoved anchor point, so the old side margins no longer
    // describe the box.
    refreshHorizontalMargin();
}

void LayoutComponent::setPercentHeight(float percent)
{
    m_percentHeight = percent;
    if (!m_usingPercentHeight || !m_owner)
        return;
    Node* parent = m_owner->getParent();
    if (!parent)
        return;
    Size size = m_owner->getContentSize();
    size.height = parent->getContentSize().height * m_percentHeight;
    m_owner->setContentSize(size);
    refreshVerticalMargin();
}

// With x 100, anchor 0.5 and width 80 in a parent 400 wide, the box runs from 60 to 140, giving a
// left margin of 60 and a right margin of 260.
void LayoutComponent::refreshHorizontalMargin()
{
    if (!m_owner || !m_owner->getParent())
        return;
    const float x = m_owner->getPosition().x;
    const float anchor = m_owner->getAnchorPoint().x;
    const float width = m_owner->getContentSize().width;
    m_leftMargin = x - anchor * width;
    m_rightMargin = m_owner->getParent()->getContentSize().width - (x + (1 - anchor) * width);
}

void LayoutComponent::refreshVerticalMargin()
{
    if (!m_owner || !m_owner->getParent())
        return;
    const float y = m_owner->getPosition().y;
    const float anchor = m_owner->getAnchorPoint().y;
    const float height = m_owner->getContentSize().height;
    m_bottomMargin = y - anchor * height;
    m_topMargin = m_owner->getParent()->getContentSize().height - (y + (1 - anchor) * height);
}

namespace {

// One axis of a refresh, with the names of the horizontal one: "left" is
// the low edge (bottom for the vertical axis), "right" the high one.
struct Axis {
    int edge;  // 0 none, 1 low, 2 high, 3 centre
    float lowMargin;
    float highMargin;
    bool usingPositionPercent;
    float positionPercent;
    bool stretch;
    bool usingPercentSize;
    float percentSize;
};

// The size is settled before any position that depends on it, because the anchor offset is a share
// of the new size. Values no rule touches keep what the caller passed in.
void placeOnAxis(const Axis& axis, bool percentOnly, float parentSize, float anchor, float& size, float& position)
{
    switch (axis.edge) {
    case 0:
        if (axis.stretch && !percentOnly) {
            size = parentSize * axis.percentSize;
            position = axis.lowMargin + anchor * size;
        } else {
            if (axis.usingPositionPercent)
                position = parentSize * axis.positionPercent;
            if (axis.usingPercentSize)
                size = parentSize * axis.percentSize;
        }
        break;
    case 1:
    case 2:
        // Percent-only leaves an axis tied to an edge wholly unchanged; the percent rules run only
        // for edge 0.
        if (percentOnly)
            break;
        if (axis.usingPercentSize || axis.stretch)
            size = parentSize * axis.percentSize;
        if (axis.edge == 1)
            position = axis.lowMargin + anchor * size;
        else
            position = parentSize - (axis.highMargin + (1 - anchor) * size);
        break;
    case 3:
        if (percentOnly)
            break;
        if (axis.stretch) {
            // A parent of 400 with margins 30 and 50 gives 320, and anchor 0.5 then sits at 190.
            // Margins wider than the parent give zero, not a negative size.
            size = std::max(0.0f, parentSize - axis.lowMargin - axis.highMargin);
            position = axis.lowMargin + anchor * size;
        } else {
            if (axis.usingPercentSize)
                size = parentSize * axis.percentSize;
            position = parentSize * axis.positionPercent;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void LayoutComponent::refreshLayout()
{
    if (!m_actived || !m_owner)
        return;
    Node* parent = m_owner->getParent();
    if (!parent)
        return;

    const Size parentSize = parent->getContentSize();
    const Vec2 anchor = m_owner->getAnchorPoint();
    Size size = m_owner->getContentSize();
    Vec2 position = m_owner->getPosition();

    // The edge goes in as a plain number, so both edge enums must keep the values that the axis
    // step switches on.
    placeOnAxis({int(m_horizontalEdge), m_leftMargin, m_rightMargin, m_usingPositionPercentX, m_positionPercentX,
                 m_isStretchWidthEnabled, m_usingPercentWidth, m_percentWidth},
                m_isPercentOnly, parentSize.width, anchor.x, size.width, position.x);
    placeOnAxis({int(m_verticalEdge), m_bottomMargin, m_topMargin, m_usingPositionPercentY, m_positionPercentY,
                 m_isStretchHeightEnabled, m_usingPercentHeight, m_percentHeight},
                m_isPercentOnly, parentSize.height, anchor.y, size.height, position.y);

    m_owner->setPosition(position);
    m_owner->setContentSize(size);
    Helper::doLayout(m_owner);
}

}  // namespace engine::ui
