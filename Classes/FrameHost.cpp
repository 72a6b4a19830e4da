/*
 * Sets up the popup shared by the frame's hosts and picks the cursor on mouse moves, asking
 * derived classes through isOnBorder and isResizing what the pointer is doing.
 */
#include "Classes/FrameHost.h"

#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const Color3B kGuideColour(80, 80, 80);
constexpr uint8_t kGuideOpacity = 80;

}  // namespace

bool FrameHost::initHost(const Color3B& colour, const Size& size, const Vec2& guideAnchor)
{
    if (!initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setShowType(0);
    // The host slides away itself, and Escape leaves it alone.
    setHideAnimated(false);
    setEscEnabled(false);
    m_guide = Sprite::create();
    m_guide->setColor(kGuideColour);
    m_guide->setOpacity(kGuideOpacity);
    m_guide->setAnchorPoint(guideAnchor);
    m_guide->setVisible(false);
    addChild(m_guide, kGuideZOrder);
    return true;
}

void FrameHost::centerInWindow(int /*width*/, int /*height*/) {}

void FrameHost::setCursor(int shape)
{
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(shape, this);
}

bool FrameHost::onMouseMoveAt(float x, float y)
{
    // During a drag the move counts as taken wherever the pointer is, and the cursor stays as it
    // was.
    if (isResizing())
        return true;
    const Vec2 point = convertToNodeSpace(Vec2(x, y));
    const Size& size = getContentSize();
    const bool over = point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
    if (over && isOnBorder(point)) {
        setCursor(getResizeCursor());
        return true;
    }
    // The arrow is set only while this host is the hovered node, so the host does not overwrite a
    // cursor chosen by another one.
    if (EventBaseNode::getHoveredNode() == this)
        setCursor(kArrowCursor);
    return false;
}
