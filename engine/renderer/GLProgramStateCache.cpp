/*
 * Builds both the shared cache and each program's state on first request. States are keyed by
 * program pointer; a miss creates, initialises and stores one, and the destructor releases them.
 */
#include "engine/renderer/GLProgramStateCache.h"

#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {
GLProgramStateCache* s_sharedCache = nullptr;
}  // namespace

GLProgramStateCache* GLProgramStateCache::getInstance()
{
    if (!s_sharedCache)
        s_sharedCache = new GLProgramStateCache();
    return s_sharedCache;
}

void GLProgramStateCache::destroyInstance()
{
    delete s_sharedCache;
    // Cleared so that a later getInstance makes a new, empty cache.
    s_sharedCache = nullptr;
}

GLProgramStateCache::~GLProgramStateCache()
{
    for (auto& entry : m_states)
        entry.second->release();
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program)
{
    auto found = m_states.find(program);
    if (found != m_states.end())
        return found->second;
    auto* state = new GLProgramState();
    state->init(program);
    m_states.emplace(program, state);
    return state;
}

}  // namespace engine
