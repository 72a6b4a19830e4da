#pragma once

#include "engine/core/Size.h"

#include <cstdint>

namespace engine {

class GLView;
class Renderer;

// Decides pass by pass whether a window is visited and drawn: only while it
// is on the screen, and only when something may have changed since it last
// drew (ChangeMark moved), the window system asks for a whole frame
// (exposed, shown again), or its size changed. A window at rest costs no
// visit, no recording and no comparison. One gate per window, kept until the
// window goes (forget).
class FrameGate {
public:
    static FrameGate& of(GLView* view);
    static void forget(GLView* view);

    // Whether to visit and draw the window in this pass; off the screen when
    // onScreen is false. A window that left the screen has its last frame
    // forgotten, and one the window system asks to redraw too, so that its
    // next frame is drawn whole.
    bool opens(GLView* view, bool onScreen, Renderer* renderer, bool always);
    // After the frame: changes marked while it was made belong to it.
    void drawn();
    // Whether the window is on the screen and a change came since it drew
    // (recoloured commands included).
    bool wantsFrame() const;
    bool isOnScreen() const { return m_onScreen; }

private:
    uint64_t m_drawnAt = 0;
    bool m_onScreen = false;
    Size m_frameSize;
};

}  // namespace engine
