/*
 * Holds one queue id from construction to destruction, with init swapping it for another. The
 * manager is retained meanwhile, so the id returns to its giver even if another renderer is
 * current by then.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/Renderer.h"

namespace engine {

GroupCommand::GroupCommand() : RenderCommand(Type::GROUP_COMMAND)
{
    takeID();
}

GroupCommand::~GroupCommand()
{
    giveBackID();
}

void GroupCommand::init(float globalZOrder)
{
    m_globalOrder = globalZOrder;
    // Returned first, so that the same manager hands this very id out again.
    giveBackID();
    takeID();
}

bool GroupCommand::describe(FrameRecord& record) const
{
    record.add(m_type);
    record.add(m_renderQueueID);
    return true;
}

void GroupCommand::takeID()
{
    Renderer* renderer = getDirectorServices()->getRendererForView(nullptr);
    if (!renderer)
        return;
    m_manager = renderer->getGroupCommandManager();
    m_manager->retain();
    m_renderQueueID = m_manager->getGroupID();
}

void GroupCommand::giveBackID()
{
    if (!m_manager)
        return;
    // The -1 of a manager without a renderer must not enter its unused list.
    if (m_renderQueueID >= 0)
        m_manager->releaseGroupID(m_renderQueueID);
    m_manager->release();
    m_manager = nullptr;
    m_renderQueueID = -1;
}

}  // namespace engine
