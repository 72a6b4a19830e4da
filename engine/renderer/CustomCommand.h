#pragma once

#include "engine/renderer/RenderCommand.h"

#include <functional>

namespace engine {

// Drawing of the owner's own: the renderer draws its pending batch, then
// calls the callback with the command's view while that view's context is
// current. Without a callback nothing is drawn. The owner may describe what
// the callback draws, so that a frame holding the command can be compared
// with the last one.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    // Only the order and the view; the depth and 3D flag are kept.
    void init(float globalZOrder, GLView* view);
    void initWithTransform(float globalZOrder, const Mat4& transform, uint32_t flags, GLView* view);

    void execute() const;

    // What func draws, as its owner writes it down; without a describer the
    // command cannot be compared, and a frame that holds it is always drawn.
    bool describe(FrameRecord& record) const override;

    std::function<void(GLView* view)> func;
    // Writes everything func's drawing reads into the record (vertices,
    // colours, transform, program values, GL state it sets); it may mark the
    // record incomparable.
    std::function<void(FrameRecord& record)> describer;
};

}  // namespace engine
