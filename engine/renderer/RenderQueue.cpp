/*
 * Sorts a frame's commands into five lists and keeps the GL state around their drawing. Commands
 * are pushed first, then sorted once, and read list by list; the queue holds bare pointers and
 * deletes no command.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/RenderQueue.h"

#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/StateBlock.h"

#include <GL/gl.h>

#include <algorithm>

namespace engine {

void RenderQueue::push_back(RenderCommand* command)
{
    // A global z other than 0 outranks the 3D flag: a 3D command with z 2 lands in GLOBALZ_POS and
    // is sorted by z, not by depth.
    const float z = command->getGlobalOrder();
    if (z < 0)
        m_commands[GLOBALZ_NEG].push_back(command);
    else if (z > 0)
        m_commands[GLOBALZ_POS].push_back(command);
    else if (!command->is3D())
        m_commands[GLOBALZ_ZERO].push_back(command);
    else if (command->isTransparent())
        m_commands[TRANSPARENT_3D].push_back(command);
    else
        m_commands[OPAQUE_3D].push_back(command);
}

size_t RenderQueue::size() const
{
    size_t total = 0;
    for (const auto& list : m_commands)
        total += list.size();
    return total;
}

void RenderQueue::sort()
{
    auto byDepth = [](const RenderCommand* a, const RenderCommand* b) { return a->getDepth() > b->getDepth(); };
    auto byGlobalZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    // Stable sorting keeps commands with equal keys in the order they were added, so z values -1,
    // -3, -1 become -3, -1, -1 with the two -1 commands unswapped.
    std::stable_sort(m_commands[TRANSPARENT_3D].begin(), m_commands[TRANSPARENT_3D].end(), byDepth);
    std::stable_sort(m_commands[GLOBALZ_NEG].begin(), m_commands[GLOBALZ_NEG].end(), byGlobalZ);
    std::stable_sort(m_commands[GLOBALZ_POS].begin(), m_commands[GLOBALZ_POS].end(), byGlobalZ);
}

void RenderQueue::clear()
{
    for (auto& list : m_commands)
        list.clear();
}

void RenderQueue::saveRenderState()
{
    m_isDepthEnabled = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    m_isCullEnabled = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    m_isDepthWrite = depthWrite == GL_TRUE;
}

void RenderQueue::restoreRenderState(GLView* view)
{
    if (m_isCullEnabled)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (m_isDepthEnabled)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(m_isDepthWrite ? GL_TRUE : GL_FALSE);
    // The view's record has to follow the GL calls above, or it would describe a state that GL no
    // longer has.
    if (RenderState::StateBlock* record = RenderState::StateBlock::getDefaultForView(view)) {
        record->setCullFace(m_isCullEnabled);
        record->setDepthTest(m_isDepthEnabled);
        record->setDepthWrite(m_isDepthWrite);
    }
}

}  // namespace engine
