/*
 * Keeps one table from view to visiting camera, shared by all callers and made on first use.
 */
#include "engine/renderer/ViewCamera.h"

#include <unordered_map>

namespace engine {

namespace {

std::unordered_map<GLView*, ViewCamera*>& visitingCameras()
{
    static std::unordered_map<GLView*, ViewCamera*> cameras;
    return cameras;
}

}  // namespace

ViewCamera* ViewCamera::getVisiting(GLView* view)
{
    auto found = visitingCameras().find(view);
    return found == visitingCameras().end() ? nullptr : found->second;
}

void ViewCamera::setVisiting(GLView* view, ViewCamera* camera)
{
    // Setting null keeps the entry; getVisiting then returns null, as for an unknown view.
    visitingCameras()[view] = camera;
}

}  // namespace engine
