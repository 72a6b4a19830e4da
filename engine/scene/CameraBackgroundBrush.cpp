/*
 * Provides what background brushes share: the factory returns a depth brush as the base type, and
 * the destructor gives up the program state if one was set.
 */
#include "engine/scene/CameraBackgroundBrush.h"

#include "engine/renderer/GLProgramState.h"
#include "engine/scene/CameraBackgroundDepthBrush.h"

namespace engine {

CameraBackgroundBrush* CameraBackgroundBrush::createDepthBrush(GLView* view, float depth)
{
    return CameraBackgroundDepthBrush::create(view, depth);
}

CameraBackgroundBrush::~CameraBackgroundBrush()
{
    if (m_glProgramState)
        m_glProgramState->release();
}

bool CameraBackgroundBrush::init(GLView* view)
{
    // Only the pointer is kept; the view is not retained.
    m_glView = view;
    return true;
}

}  // namespace engine
