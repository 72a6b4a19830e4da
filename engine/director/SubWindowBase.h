#pragma once

#include "engine/director/Director.h"

namespace engine {

// A top-level window besides the main one, as the Director sees it: every
// operation that names this window's view is answered from here.
class SubWindowBase {
public:
    virtual ~SubWindowBase() = default;

    virtual GLView* getGLView() const = 0;
    virtual Scene* getRunningScene() const = 0;
    virtual Renderer* getRenderer() const = 0;
    virtual Size getWinSize() const = 0;
    virtual Size getWinSizeInPixels() const = 0;
    // Stores the size and applies the two-dimensional projection again.
    virtual void setWinSize(int width, int height) = 0;
    // Stores the size only.
    virtual void setWinSizeValue(const Size& size) = 0;
    virtual Director::Projection getProjection() const = 0;
    virtual void setProjection(Director::Projection projection) = 0;
    virtual MatrixStacks& getMatrixStacks() = 0;

    // One frame of the window, once per pass of the run loop after the main
    // window; a window whose close was requested leaves the Director's list
    // here instead.
    virtual void tick() = 0;
    // Whether its next tick has something to do (a close, a scene to switch
    // to, a change not yet drawn); a window that cannot tell wants every one.
    virtual bool wantsTick() const { return true; }
    virtual void requestClose() = 0;
    // Leaves the Director's list and gives up the window at once (the
    // Director's purge, after which no pass follows).
    virtual void close() = 0;
};

}  // namespace engine
