#include "engine/platform/ApplicationProtocol.h"

#include "engine/core/PoolManager.h"
#include "engine/core/ScriptEngineManager.h"

namespace engine {

ApplicationProtocol::~ApplicationProtocol()
{
    ScriptEngineManager::destroyInstance();
    PoolManager::destroyInstance();
}

}  // namespace engine
