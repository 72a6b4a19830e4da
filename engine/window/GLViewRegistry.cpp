/*
 * Keeps one process-wide list of view pointers, which adding, removing and searching reach through
 * registry().
 */
#include "engine/window/GLViewRegistry.h"

#include "engine/window/GLViewImpl.h"
#include "engine/window/WindowShadow.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<GLViewImpl*>& registry()
{
    // Built on the first call, so a view added during another file's static initialisation still
    // finds the list ready.
    static std::vector<GLViewImpl*> views;
    return views;
}

} // namespace

void GLViewRegistry::add(GLViewImpl* view)
{
    registry().push_back(view);
}

void GLViewRegistry::remove(GLViewImpl* view)
{
    // Erases every entry equal to the pointer; one that was never added changes nothing, and the
    // view itself is not deleted.
    auto& views = registry();
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

const std::vector<GLViewImpl*>& GLViewRegistry::views()
{
    return registry();
}

GLViewImpl* GLViewRegistry::find(WndWindow* window)
{
    for (GLViewImpl* view : registry()) {
        if (view->getWindow() == window)
            return view;
    }
    return nullptr;
}

GLViewImpl* GLViewRegistry::findByShadow(os::NativeWindow shadow)
{
    for (GLViewImpl* view : registry()) {
        if (view->getShadow() && view->getShadow()->getWindow() == shadow)
            return view;
    }
    return nullptr;
}

} // namespace engine
