#pragma once

namespace engine {

class GLView;

// The GL view whose context is current: null before any window exists. The
// Director sets it when it switches windows and each view while it handles
// one of its window's callbacks; listeners, events and nodes without a view
// of their own read it here.
GLView* getCurrentGLView();
void setCurrentGLView(GLView* view);

}  // namespace engine
