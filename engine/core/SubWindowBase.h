#pragma once

#include "engine/core/Director.h"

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
    virtual Director::Projection getProjection() const = 0;
    virtual MatrixStacks& getMatrixStacks() = 0;
};

}  // namespace engine
