#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

// A Ref that writes its name into a shared log when it is destroyed and can
// run a hook from its destructor.
class RefProbe : public engine::Ref {
public:
    RefProbe(std::vector<std::string>* deaths, std::string name) : m_deaths(deaths), m_name(std::move(name)) {}
    ~RefProbe() override
    {
        if (m_deaths)
            m_deaths->push_back(m_name);
        if (onDestroy)
            onDestroy();
    }

    std::function<void()> onDestroy;

private:
    std::vector<std::string>* m_deaths;
    std::string m_name;
};

// Runs the end of a frame: one clear of the current pool.
inline void clearPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
