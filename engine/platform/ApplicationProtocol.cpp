/*
 * Tracks the running application object and destroys the script engine and pool singletons with
 * it.
 */
#include "engine/platform/ApplicationProtocol.h"

#include "engine/core/PoolManager.h"
#include "engine/core/ScriptEngineManager.h"

namespace engine {

namespace {
ApplicationProtocol* s_running = nullptr;
}  // namespace

ApplicationProtocol::ApplicationProtocol()
{
    s_running = this;
}

ApplicationProtocol* ApplicationProtocol::getRunning()
{
    return s_running;
}

ApplicationProtocol::~ApplicationProtocol()
{
    // A newer object may have registered since; destroying an older one must not unregister it.
    if (s_running == this)
        s_running = nullptr;
    ScriptEngineManager::destroyInstance();
    PoolManager::destroyInstance();
}

}  // namespace engine
