/*
 * Turns an owner's wish for touch and mouse input into registered listeners and hands their events
 * to overridable hooks. The wish (m_touchState, m_mouseState) is kept apart from the registration
 * (m_touchListening, m_mouseListening), so onExit can drop the listeners and onEnter can make them
 * again from the wish. The mouse callbacks call hooks such as onPressAt and onScrollAt, where a
 * true result stops the event. Hover has two records: m_hovered in each node, changed by
 * updateHover, and s_hoveredNode, shared by all nodes.
 */
#include "Classes/UIModule/GeneralModule/EventBaseNode.h"

#include "Classes/UIModule/GeneralModule/OwnListeners.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"

using namespace engine;

namespace {

// A point no node covers: a hover test there makes a node leave.
constexpr float kNowhere = -9999.0f;

}  // namespace

// A plain pointer that holds no reference; a node's destructor clears it through forgetHover.
Node* EventBaseNode::s_hoveredNode = nullptr;
int EventBaseNode::s_defaultTouchPriority = 0;

EventBaseNode::EventBaseNode() : m_touchPriority(s_defaultTouchPriority) {}

EventBaseNode::~EventBaseNode()
{
    // Sends no mouse-leave: the derived parts are already destroyed here, so their handlers could
    // not run.
    forgetHover(this);
    // A node given listeners outside a running scene may go without ever
    // leaving one: its registrations must not outlive it.
    removeTouchListener();
    removeMouseListener();
}

bool EventBaseNode::updateHover(float x, float y)
{
    // Coordinates are truncated, so 10.9 tests as 10. The handlers run on a change alone; repeated
    // moves inside the node call nothing. s_hoveredNode is not touched.
    const bool hit = hitTest(int(x), int(y));
    if (hit && !m_hovered) {
        m_hovered = true;
        onMouseEnter();
    } else if (!hit && m_hovered) {
        m_hovered = false;
        onMouseLeave();
    }
    return m_hovered;
}

void EventBaseNode::setTouchEnabledWithPriority(bool enable, int priority)
{
    enableTouch(enable, true, priority);
}

void EventBaseNode::setTouchEnabled(bool enable)
{
    enableTouch(enable, false, 0);
}

void EventBaseNode::enableTouch(bool enable, bool fixedPriority, int priority)
{
    // The wish is stored before the early return, so a call made without a window is not lost:
    // onEnter tries again. A node already listening also returns early, so a new priority needs
    // the touch switched off first.
    m_touchState = enable ? kStateWanted : kStateNotWanted;
    if (!getGLView() || m_touchListening == enable)
        return;
    m_touchListening = enable;
    if (!enable) {
        removeTouchListener();
        return;
    }
    m_touchListener = createOwnTouchListener(this, m_swallowTouches);
    if (fixedPriority)
        m_eventDispatcher->addEventListenerWithFixedPriority(getGLView(), m_touchListener, priority);
    else
        m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void EventBaseNode::removeTouchListener()
{
    removeOwnListener(m_eventDispatcher, m_touchListener);
}

void EventBaseNode::setMouseEnabled(bool enable)
{
    m_mouseState = enable ? kStateWanted : kStateNotWanted;
    if (!getGLView() || m_mouseListening == enable)
        return;
    m_mouseListening = enable;
    if (!enable) {
        removeMouseListener();
        return;
    }
    m_mouseListener = EventListenerMouse::create(getGLView());
    // Retained because the member is used again when the listener is removed. The lambdas capture
    // this, so the listener must be removed before the node is gone.
    m_mouseListener->retain();
    m_mouseListener->onMouseMove = [this](EventMouse* event) { onMouseMove(event); };
    m_mouseListener->onMouseDown = [this](EventMouse* event) { onMousePress(event); };
    // Both flags are read at this point; a change while listening shows after the mouse is
    // switched off and on again.
    if (m_scrollEventsWanted)
        m_mouseListener->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event); };
    if (m_clickEventsWanted)
        m_mouseListener->onMouseDoubleClick = [this](EventMouse* event) { onMouseButton(event); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_mouseListener, this);
}

void EventBaseNode::removeMouseListener()
{
    removeOwnListener(m_eventDispatcher, m_mouseListener);
}

bool EventBaseNode::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    return false;
}

void EventBaseNode::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void EventBaseNode::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void EventBaseNode::onMouseMove(EventMouse* event)
{
    // Makes no visibility test of its own, unlike the other mouse callbacks; an override of
    // onMouseMoveAt that needs one must make it.
    if (onMouseMoveAt(event->getCursorX(), event->getCursorY())) {
        event->stopPropagation();
        setHoveredNode(this);
    }
}

void EventBaseNode::onMouseScroll(EventMouse* event)
{
    if (!m_mouseListening || !isVisible())
        return;
    // The vertical turn is negated, so -2 from the event arrives as 2. No hit test is made: the
    // override gets the pointer position and decides.
    if (onScrollAt(int(event->getScrollX()), int(-event->getScrollY()), int(event->getCursorX()),
                   int(event->getCursorY())))
        event->stopPropagation();
}

void EventBaseNode::onMouseButton(EventMouse* event)
{
    if (!m_mouseListening || !isVisible() || !isAncestorsVisible())
        return;
    const int x = int(event->getCursorX());
    const int y = int(event->getCursorY());
    // The hit test is made here, so onClickAt runs just for points on the node, and a hit stops
    // the event whatever the handler does.
    if (hitTest(x, y)) {
        onClickAt(x, y);
        event->stopPropagation();
    }
}

void EventBaseNode::onMousePress(EventMouse* event)
{
    if (!m_mouseListening || !isVisible() || !isAncestorsVisible())
        return;
    // The point is passed on without a hit test; the override must make its own before it returns
    // true.
    if (onPressAt(event->getCursorX(), event->getCursorY()))
        event->stopPropagation();
}

bool EventBaseNode::onPressAt(float /*x*/, float /*y*/)
{
    return false;
}

bool EventBaseNode::onMouseMoveAt(float /*x*/, float /*y*/)
{
    return false;
}

bool EventBaseNode::onScrollAt(int /*scrollX*/, int /*scrollY*/, int /*x*/, int /*y*/)
{
    return false;
}

void EventBaseNode::onClickAt(int /*x*/, int /*y*/) {}

void EventBaseNode::setEventsEnabled(bool enable)
{
    setTouchEnabled(enable);
    setMouseEnabled(enable);
}

void EventBaseNode::setSwallowTouches(bool swallow)
{
    m_swallowTouches = swallow;
    // Without a listener the flag is just stored and is used at the next registration.
    if (m_touchListener)
        m_touchListener->setSwallowTouches(swallow);
}

void EventBaseNode::setHoveredNode(Node* node)
{
    // The old node gets its leave before the pointer changes, so getHoveredNode still returns it
    // inside that handler. Setting the same node again sends nothing.
    if (s_hoveredNode && s_hoveredNode != node)
        s_hoveredNode->onMouseLeave();
    s_hoveredNode = node;
}

void EventBaseNode::releaseHover(Node* node)
{
    if (node && s_hoveredNode == node)
        setHoveredNode(nullptr);
}

void EventBaseNode::forgetHover(Node* node)
{
    if (s_hoveredNode == node)
        s_hoveredNode = nullptr;
}

EventBaseNode* EventBaseNode::hoverAt(int x, int y)
{
    return updateHover(float(x), float(y)) ? this : nullptr;
}

bool EventBaseNode::insideHitArea(Node* area, const Vec2& point)
{
    return !area || area->hitTest(int(point.x), int(point.y));
}

bool EventBaseNode::hoverWithin(Node* area, EventMouse* event, bool capture)
{
    const Vec2 point(event->getCursorX(), event->getCursorY());
    if (!insideHitArea(area, point)) {
        // A hit test at a point outside everything takes the normal leave path: m_hovered is
        // cleared and onMouseLeave runs once.
        if (m_hovered)
            updateHover(kNowhere, kNowhere);
        return false;
    }
    if (hoverAt(int(point.x), int(point.y)) && capture) {
        setHoveredNode(this);
        event->stopPropagation();
    }
    // True means inside the area, not hovered: a pointer in the area but beside the node also
    // gives true.
    return true;
}

bool EventBaseNode::pressWithin(Node* area, Touch* touch, Vec2& beganAt)
{
    if (!m_touchListening || !isVisible() || !isAncestorsVisible())
        return false;
    const Vec2 point = touch->getLocation();
    // Written before the hit tests, so beganAt changes even when the press is then refused; the
    // early return above leaves it as it was.
    beganAt = point;
    return insideHitArea(area, point) && hitTest(int(point.x), int(point.y));
}

void EventBaseNode::onEnter()
{
    Node::onEnter();
    // A node whose input was never set stays untouched. One that was listening before onExit
    // registers anew here.
    if (m_touchState != kStateUnset)
        setTouchEnabled(m_touchState == kStateWanted);
    if (m_mouseState != kStateUnset)
        setMouseEnabled(m_mouseState == kStateWanted);
}

void EventBaseNode::onExit()
{
    // Read first, because the calls below clear them. A listening node's wish goes from wanted to
    // not wanted and back, ready for the next onEnter.
    const bool touchWasListening = m_touchListening;
    const bool mouseWasListening = m_mouseListening;
    // Both states become "not wanted", then "wanted" again for what was
    // registered: a wish that never got a listener is dropped.
    setTouchEnabled(false);
    setMouseEnabled(false);
    if (touchWasListening)
        m_touchState = kStateWanted;
    if (mouseWasListening)
        m_mouseState = kStateWanted;
    Node::onExit();
}
