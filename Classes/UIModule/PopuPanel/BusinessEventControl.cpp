/*
 * Registers two custom event listeners on the director's view in the constructor and takes them
 * off again in the destructor. Both callbacks hold a bare pointer to this object, so they must not
 * outlive it. They call virtual methods whose bodies here are empty, so a derived class reacts by
 * overriding them.
 */
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"

#include <cstdint>

using namespace engine;

BusinessEventControl::BusinessEventControl()
{
    DirectorServices* director = getDirectorServices();
    if (!director)
        return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    GLView* view = director->getOpenGLView();
    m_logoutListener = dispatcher->addCustomEventListener(view, "onBusinessLogout",
                                                          [this](EventCustom* event) { onBusinessLogout(event); });
    m_loginListener = dispatcher->addCustomEventListener(view, "onBusinessLoginSuccess", [this](EventCustom* event) {
        // No data, or a first byte other than 1, is ignored.
        const auto* data = static_cast<const uint8_t*>(event->getUserData());
        if (data && *data == 1)
            onBusinessLoginSuccess();
    });
}

BusinessEventControl::~BusinessEventControl()
{
    DirectorServices* director = getDirectorServices();
    if (!director)
        return;
    // Without a director at construction both pointers are still null and are skipped.
    for (EventListenerCustom** listener : {&m_logoutListener, &m_loginListener}) {
        if (*listener)
            director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void BusinessEventControl::onBusinessLogout(EventCustom* /*event*/) {}

void BusinessEventControl::onBusinessLoginSuccess() {}
