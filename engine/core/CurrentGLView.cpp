/*
 * Holds one process-wide pointer; setting it neither takes ownership nor switches a context.
 */
#include "engine/core/CurrentGLView.h"

namespace engine {

namespace {
GLView* s_currentGLView = nullptr;
}  // namespace

GLView* getCurrentGLView()
{
    return s_currentGLView;
}

void setCurrentGLView(GLView* view)
{
    s_currentGLView = view;
}

}  // namespace engine
