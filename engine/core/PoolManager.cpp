#include "engine/core/PoolManager.h"

#include "engine/core/AutoreleasePool.h"

namespace engine {

namespace {
PoolManager* s_instance = nullptr;
}  // namespace

PoolManager* PoolManager::getInstance()
{
    if (!s_instance) {
        s_instance = new PoolManager();
        // The pool pushes itself onto the stack of the manager just made.
        new AutoreleasePool("engine autorelease pool");
    }
    return s_instance;
}

void PoolManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

PoolManager::PoolManager() { m_pools.reserve(10); }

PoolManager::~PoolManager()
{
    while (!m_pools.empty())
        delete m_pools.back();
}

}  // namespace engine
