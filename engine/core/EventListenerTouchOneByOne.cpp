/*
 * Sets up, checks and copies a listener that takes touches singly. The base gets a null handler,
 * so the callbacks are called from outside this class.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create(GLView* view)
{
    return makeListener<EventListenerTouchOneByOne>(view);
}

bool EventListenerTouchOneByOne::init(GLView* view)
{
    return EventListener::init(view, Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

// Only the began callback counts, because its answer decides whether a touch is claimed; a
// listener with just onTouchMoved set is reported as unavailable.
bool EventListenerTouchOneByOne::checkAvailable()
{
    return onTouchBegan != nullptr;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* copy = create(getGLView());
    if (copy) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        copy->m_claimedTouches = m_claimedTouches;
        copy->m_needSwallow = m_needSwallow;
    }
    return copy;
}

}  // namespace engine
