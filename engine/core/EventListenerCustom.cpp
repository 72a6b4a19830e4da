/*
 * Listens for custom events by name: the event name itself serves as the listener id that groups
 * listeners.
 */
#include "engine/core/EventListenerCustom.h"

#include "engine/core/EventCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(GLView* view, const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback)
{
    return makeListener<EventListenerCustom>(view, eventName, callback);
}

bool EventListenerCustom::init(GLView* view, const std::string& eventName,
                               const std::function<void(EventCustom*)>& callback)
{
    m_onCustomEvent = callback;
    auto listener = [this](Event* event) {
        if (m_onCustomEvent)
            m_onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(view, Type::CUSTOM, eventName, listener);
}

bool EventListenerCustom::checkAvailable()
{
    // After init the base test passes even for an empty callback, because the wrapper is set; the
    // second test is what refuses it.
    return EventListener::checkAvailable() && m_onCustomEvent != nullptr;
}

EventListenerCustom* EventListenerCustom::clone()
{
    // Goes through create so that the new listener's wrapper captures the new object, not this
    // one.
    return create(getGLView(), getListenerID(), m_onCustomEvent);
}

}  // namespace engine
