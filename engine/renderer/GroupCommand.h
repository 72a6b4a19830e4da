#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

class GroupCommandManager;

// Stands in its queue for a render queue of its own, into which its owner's
// children add their commands between Renderer::pushGroup and popGroup. The
// queue id comes from the renderer of the view that is current when the
// command is made or initialised; the id goes back to that same renderer.
class GroupCommand : public RenderCommand {
public:
    GroupCommand();
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Takes the id again from the current renderer (normally the same id).
    void init(float globalZOrder);

    int getRenderQueueID() const { return m_renderQueueID; }
    // The queue's id; the renderer records the queue's commands where the
    // group stands.
    bool describe(FrameRecord& record) const override;

private:
    void takeID();
    void giveBackID();

    GroupCommandManager* m_manager = nullptr;
    int m_renderQueueID = -1;
};

}  // namespace engine
