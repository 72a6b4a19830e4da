/*
 * Sets the order, view and depth of a command at each init, and gives a base description that
 * returns false, so a kind without its own describe makes the frame's record incomparable.
 */
#include "engine/renderer/RenderCommand.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/ViewCamera.h"

namespace engine {

void RenderCommand::init(float globalZOrder, const Mat4& transform, uint32_t flags, GLView* view)
{
    m_globalOrder = globalZOrder;
    m_targetView = view;
    if (flags & FLAGS_RENDER_AS_3D) {
        if (ViewCamera* camera = ViewCamera::getVisiting(view))
            m_depth = camera->getDepthInView(transform);
        m_is3D = true;
    } else {
        m_depth = 0;
        m_is3D = false;
    }
}

bool RenderCommand::describe(FrameRecord& record) const
{
    record.add(m_type);
    return false;
}

}  // namespace engine
