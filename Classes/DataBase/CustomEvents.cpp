/*
 * A null view passed to the dispatcher addresses the listeners of every window, the director's own
 * view only those of the main window.
 */
#include "Classes/DataBase/CustomEvents.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"

void postCustomEventToAllViews(const std::string& name, void* userData)
{
    // A program without windows has no one to tell.
    if (engine::DirectorServices* director = engine::getDirectorServices())
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, name, userData);
}

void postCustomEventToMainView(const std::string& name, void* userData)
{
    engine::DirectorServices* director = engine::getDirectorServices();
    // Without a main view the target would be null and reach every window, so the event is dropped
    // instead.
    if (director != nullptr && director->getOpenGLView() != nullptr)
        director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), name, userData);
}
