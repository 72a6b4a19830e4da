/*
 * Decides whether the visibility test must run again or the caller's stored answer still holds.
 */
#include "engine/scene/CameraCulling.h"

#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

bool isInsideCameraView(bool& insideBounds, Renderer* renderer, GLView* view, const Mat4& transform,
                        const Size& size, uint32_t flags)
{
    const Camera* visiting = Camera::getVisitingCamera(view);
    const bool unchanged = visiting && visiting == Camera::getDefaultCamera(view) &&
                           !(flags & Node::FLAGS_TRANSFORM_DIRTY) && !visiting->isViewProjectionUpdated();
    // The single stored flag serves the default camera alone; with another visiting camera, or
    // none, the test runs on each call.
    if (!unchanged)
        insideBounds = renderer->checkVisibility(transform, size);
    return insideBounds;
}

}  // namespace engine
