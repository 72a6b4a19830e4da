/*
 * Holds the one script engine, which the manager owns: replacing it or destroying the manager
 * deletes it.
 */
#include "engine/core/ScriptEngineManager.h"

#include "engine/core/ScriptEngineProtocol.h"

namespace engine {

namespace {
ScriptEngineManager* s_instance = nullptr;
}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance()
{
    if (!s_instance)
        s_instance = new ScriptEngineManager();
    return s_instance;
}

void ScriptEngineManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Does not create the manager, unlike getInstance, so destructors of objects can ask at any time
// and get null when there is none.
ScriptEngineProtocol* ScriptEngineManager::registeredEngine()
{
    return s_instance ? s_instance->m_engine : nullptr;
}

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine)
{
    if (engine == m_engine)
        return;
    // Objects destroyed with the old engine must not report to it any more.
    ScriptEngineProtocol* old = m_engine;
    m_engine = engine;
    delete old;
}

ScriptEngineManager::~ScriptEngineManager() { setScriptEngine(nullptr); }

}  // namespace engine
