/*
 * Keeps returned ids on a stack and asks the renderer for a new queue only when that is empty.
 */
#include "engine/renderer/GroupCommandManager.h"

#include "engine/renderer/Renderer.h"

namespace engine {

int GroupCommandManager::getGroupID()
{
    int groupID;
    // Tried before the renderer, so returned ids are still reused after forgetRenderer.
    if (!m_unusedIDs.empty()) {
        groupID = m_unusedIDs.back();
        m_unusedIDs.pop_back();
    } else if (m_renderer) {
        groupID = m_renderer->createRenderQueue();
    } else {
        return -1;
    }
    m_groupMapping[groupID] = true;
    return groupID;
}

void GroupCommandManager::releaseGroupID(int groupID)
{
    m_groupMapping[groupID] = false;
    m_unusedIDs.push_back(groupID);
}

}  // namespace engine
