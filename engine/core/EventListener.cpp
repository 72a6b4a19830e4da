/*
 * Holds the common setup that derived init methods finish with, handing over a wrapper around
 * their typed callback.
 */
#include "engine/core/EventListener.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"

namespace engine {

bool EventListener::init(GLView* view, Type type, const ListenerID& listenerID,
                         const std::function<void(Event*)>& callback)
{
    m_onEvent = callback;
    m_type = type;
    m_listenerID = listenerID;
    m_isRegistered = false;
    m_paused = true;
    m_isEnabled = true;
    if (!view)
        view = getCurrentGLView();
    // Reached only without a current view; a null here is stored, and init still answers true.
    if (!view)
        view = getDirectorServices()->getOpenGLView();
    m_glView = view;
    return true;
}

bool EventListener::checkAvailable()
{
    return m_onEvent != nullptr;
}

}  // namespace engine
