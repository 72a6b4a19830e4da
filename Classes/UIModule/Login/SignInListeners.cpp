/*
 * Registers named custom events for the main window's view and remembers each listener, so that
 * one call can take them all off the dispatcher.
 */
#include "Classes/UIModule/Login/SignInListeners.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"

using namespace engine;

void SignInListeners::add(const std::string& name, const Callback& callback)
{
    Director* director = Director::getInstance();
    m_listeners.push_back(
        director->getEventDispatcher()->addCustomEventListener(director->getOpenGLView(), name, callback));
}

void SignInListeners::removeAll()
{
    // With nothing registered the director isn't touched, and a repeated call, such as the
    // destructor's after an explicit one, does nothing.
    if (m_listeners.empty())
        return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (EventListenerCustom* listener : m_listeners)
        events->removeEventListener(listener);
    m_listeners.clear();
}
