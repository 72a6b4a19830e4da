#pragma once

#include "engine/renderer/RenderCommand.h"

#include <functional>

namespace engine {

// Drawing of the owner's own: the renderer draws its pending batch, then
// calls the callback with the command's view while that view's context is
// current. Without a callback nothing is drawn.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    // Only the order and the view; the depth and 3D flag are kept.
    void init(float globalZOrder, GLView* view);
    void initWithTransform(float globalZOrder, const Mat4& transform, uint32_t flags, GLView* view);

    void execute() const;

    std::function<void(GLView* view)> func;
};

}  // namespace engine
