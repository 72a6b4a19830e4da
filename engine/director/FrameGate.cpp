/*
 * Keeps one gate per GL view and compares the global change count with the one stored at its last
 * frame. drawn() must follow a frame that opens() let through, or the same changes open the gate
 * again.
 */
#include "engine/director/FrameGate.h"

#include "engine/core/ChangeMark.h"
#include "engine/renderer/Renderer.h"
#include "engine/window/GLView.h"

#include <unordered_map>

namespace engine {

namespace {

std::unordered_map<GLView*, FrameGate>& gates()
{
    static std::unordered_map<GLView*, FrameGate> all;
    return all;
}

}  // namespace

FrameGate& FrameGate::of(GLView* view)
{
    // A new gate counts as off the screen, so its first on-screen pass opens.
    return gates()[view];
}

void FrameGate::forget(GLView* view)
{
    gates().erase(view);
}

bool FrameGate::opens(GLView* view, bool onScreen, Renderer* renderer, bool always)
{
    if (view == nullptr || !onScreen || !view->isShowingFrames()) {
        if (m_onScreen)
            renderer->forgetLastFrame();
        m_onScreen = false;
        return false;
    }
    // Taken before the test below, whose short circuit could otherwise skip it.
    const bool redraw = view->takeRedrawRequest();
    if (redraw)
        renderer->forgetLastFrame();
    const Size& size = view->getFrameSize();
    const bool open = always || redraw || !m_onScreen || !size.equals(m_frameSize) || ChangeMark::count() != m_drawnAt;
    m_onScreen = true;
    m_frameSize = size;
    return open;
}

bool FrameGate::wantsFrame() const
{
    return m_onScreen && (ChangeMark::count() != m_drawnAt || ChangeMark::anyRecoloured());
}

void FrameGate::drawn()
{
    m_drawnAt = ChangeMark::count();
}

}  // namespace engine
