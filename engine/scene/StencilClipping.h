#pragma once

#include "engine/core/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/StencilStateManager.h"

#include <cstdint>

namespace engine {

class GLView;
class Node;
class Renderer;

// Clips what its owner visits between begin and end to the shape of a
// stencil node: a render group of its own holds the stencil state's three
// steps, the stencil drawn between the first two and the clipped content
// between the last two. The commands call back into this object, which
// therefore stays where it was made.
class StencilClipping {
public:
    StencilClipping();
    StencilClipping(const StencilClipping&) = delete;
    StencilClipping& operator=(const StencilClipping&) = delete;

    StencilStateManager& getState() { return m_state; }
    const StencilStateManager& getState() const { return m_state; }

    // Opens the group and queues the stencil (when there is one) in it, under
    // the owner's model-view transform. The view is the window the stencil
    // bits belong to.
    void begin(Renderer* renderer, GLView* view, float globalZOrder, Node* stencil, const Mat4& transform,
               uint32_t flags);
    // Puts the stencil state back and closes the group.
    void end(Renderer* renderer, GLView* view, float globalZOrder);

private:
    StencilStateManager m_state;
    GroupCommand m_groupCommand;
    CustomCommand m_beforeVisitCommand;
    CustomCommand m_afterDrawStencilCommand;
    CustomCommand m_afterVisitCommand;
};

}  // namespace engine
