/*
 * Turns raw touch and mouse events into press, drag, release and hover calls on a node. The
 * listeners made by setTouchEnabled and setMouseEnabled call back into the object, where m_pressed
 * gates drags and releases and m_hovering pairs each entry with one leave. Subclasses override the
 * empty handlers and leave the bookkeeping to the handle and update methods.
 */
#include "Classes/UIModule/Calendar/CalendarEvent.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/window/GLView.h"

using namespace engine;

int CalendarEvent::s_lastId = 0;

namespace {

constexpr int kFixedPriority = -100;

// Whether the window point, cut to integers, lies on the node.
bool hits(Node* node, const Vec2& point)
{
    // The cast drops the fraction, so 12.9 is tested as 12.
    return node->hitTest(int(point.x), int(point.y));
}

// Takes the pointer by reference so that the member itself becomes null, which makes a second call
// do nothing.
template <typename Listener>
void dropListener(Node* node, Listener*& listener)
{
    if (listener == nullptr)
        return;
    node->getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
}

}  // namespace

CalendarEvent::CalendarEvent()
{
    // Counts up and starts again at 1 after kLastId: a last id of 8000000 gives 8000001, and the
    // next node gets 1. Ids can therefore repeat once the counter has wrapped.
    s_lastId = s_lastId < kLastId ? s_lastId + 1 : 1;
    m_id = s_lastId;
}

CalendarEvent::~CalendarEvent() = default;

bool CalendarEvent::onTouchBegan(Touch* touch, Event* event)
{
    const Vec2 location = touch->getLocation();
    // A miss records no press, yet the base claimResult still answers true. An override that wants
    // to let missed touches go must return false when hit is false.
    if (!hits(this, location) || !isVisible())
        return claimResult(touch, event, false);
    // The point is on the node but outside its clip node, as with a cell partly scrolled out of
    // its list. The touch is claimed without asking claimResult and no press is recorded.
    if (m_clipNode != nullptr && (!hits(m_clipNode, location) || !m_clipNode->isVisible()))
        return true;
    m_touchDown = location;
    m_pressed = true;
    // The press is the node's alone while it lasts.
    if (m_touchEnabled && m_touchListener != nullptr)
        m_touchListener->setSwallowTouches(true);
    return claimResult(touch, event, true);
}

void CalendarEvent::handleTouchEnded(Touch* touch, Event* event)
{
    if (!m_pressed)
        return;
    if (m_touchEnabled && m_touchListener != nullptr)
        m_touchListener->setSwallowTouches(false);
    // m_pressed is cleared only afterwards, so an override still sees isPressed() as true. The
    // node must therefore outlive the call.
    onTouchEnded(touch, event);
    m_pressed = false;
}

bool CalendarEvent::onHoverEnter(const Vec2& /*location*/)
{
    // With this answer m_hovering stays false, so updateHovering asks again on every move over the
    // node and never calls onHoverLeave. Override it to return true to get a matching leave.
    return false;
}

void CalendarEvent::onHoverLeave(const Vec2& /*location*/) {}

void CalendarEvent::onMouseMoved(const Vec2& /*location*/) {}

bool CalendarEvent::claimResult(Touch* /*touch*/, Event* /*event*/, bool /*hit*/)
{
    return true;
}

void CalendarEvent::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void CalendarEvent::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void CalendarEvent::handleTouchMoved(Touch* touch, Event* event)
{
    if (m_pressed)
        onTouchMoved(touch, event);
}

void CalendarEvent::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

void CalendarEvent::setMouseEnabled(bool enabled)
{
    // The old listener goes first, so enabling twice still leaves a single one.
    dropListener(this, m_mouseListener);
    m_mouseEnabled = enabled;
    if (!enabled)
        return;
    m_mouseListener = EventListenerMouse::create(Director::getInstance()->getOpenGLView());
    m_mouseListener->onMouseMove = [this](EventMouse* event) { onMouseMove(event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_mouseListener, this);
}

bool CalendarEvent::setTouchEnabled(bool enabled, bool fixedPriority)
{
    dropListener(this, m_touchListener);
    m_touchEnabled = enabled;
    if (!enabled)
        return false;
    // The node's own window once it has one, else the main window, where
    // the calendar's nodes live.
    GLView* view = getGLView() != nullptr ? getGLView() : Director::getInstance()->getOpenGLView();
    m_touchListener = EventListenerTouchOneByOne::create(view);
    // Starts out letting touches through; onTouchBegan turns swallowing on for an accepted press
    // and handleTouchEnded turns it off again.
    m_touchListener->setSwallowTouches(false);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { handleTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { handleTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    if (fixedPriority) {
        getEventDispatcher()->addEventListenerWithFixedPriority(view, m_touchListener, kFixedPriority);
        return true;
    }
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

void CalendarEvent::onMouseMove(EventMouse* event)
{
    trackHover(Vec2(event->getCursorX(), event->getCursorY()));
}

bool CalendarEvent::trackHover(const Vec2& location)
{
    onMouseMoved(location);
    return updateHovering(location);
}

bool CalendarEvent::updateHovering(const Vec2& location)
{
    if (hits(this, location)) {
        // Once an entry has been accepted, further moves inside the node do not announce it again.
        if (!m_hovering && onHoverEnter(location))
            m_hovering = true;
        return true;
    }
    if (m_hovering) {
        // Cleared before the call, so isHovering() is already false inside onHoverLeave.
        m_hovering = false;
        onHoverLeave(location);
    }
    return false;
}
