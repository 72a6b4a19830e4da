#pragma once

#include <vector>

namespace engine {

class AutoreleasePool;

// The stack of autorelease pools; the top one is current. Created on first
// use together with the default pool "engine autorelease pool", which stays
// the current pool for the whole run. The manager owns the pools on its stack.
class PoolManager {
public:
    static PoolManager* getInstance();
    // Deletes the manager and with it every pool, releasing what they hold.
    static void destroyInstance();

    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    AutoreleasePool* getCurrentPool() const { return m_pools.back(); }

private:
    friend class AutoreleasePool;

    PoolManager();
    ~PoolManager();

    void push(AutoreleasePool* pool) { m_pools.push_back(pool); }
    void pop() { m_pools.pop_back(); }

    std::vector<AutoreleasePool*> m_pools;
};

}  // namespace engine
