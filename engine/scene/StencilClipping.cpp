/*
 * Queues the stencil work around an owner's content as render commands; the state changes happen
 * when the renderer runs them, not inside begin or end. The commands are queued by address, so
 * this object has to live until the frame is rendered, and a begin needs its end, or the pushed
 * group stays open.
 */
#include "engine/scene/StencilClipping.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

StencilClipping::StencilClipping()
{
    m_beforeVisitCommand.func = [this](GLView* view) { m_state.onBeforeVisit(view); };
    m_afterDrawStencilCommand.func = [this](GLView* view) { m_state.onAfterDrawStencil(view); };
    m_afterVisitCommand.func = [this](GLView*) { m_state.onAfterVisit(); };
    const auto describeStencil = [this](FrameRecord& record) { m_state.describe(record); };
    m_beforeVisitCommand.describer = describeStencil;
    m_afterDrawStencilCommand.describer = describeStencil;
    // It puts back what the first step found.
    m_afterVisitCommand.describer = [](FrameRecord&) {};
}

void StencilClipping::begin(Renderer* renderer, GLView* view, float globalZOrder, Node* stencil,
                            const Mat4& transform, uint32_t flags)
{
    // The group command is added before the push, so it lands in the queue that was current, while
    // the commands below go into its own.
    m_groupCommand.init(globalZOrder);
    renderer->addCommand(&m_groupCommand);
    renderer->pushGroup(m_groupCommand.getRenderQueueID());

    m_beforeVisitCommand.init(globalZOrder, view);
    renderer->addCommand(&m_beforeVisitCommand);
    if (stencil)
        stencil->visit(renderer, transform, flags);
    m_afterDrawStencilCommand.init(globalZOrder, view);
    renderer->addCommand(&m_afterDrawStencilCommand);
}

void StencilClipping::end(Renderer* renderer, GLView* view, float globalZOrder)
{
    m_afterVisitCommand.init(globalZOrder, view);
    renderer->addCommand(&m_afterVisitCommand);
    renderer->popGroup();
}

}  // namespace engine
