#include "engine/core/AutoreleasePool.h"

#include "engine/core/PoolManager.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
// Room for the objects of an ordinary frame without reallocation.
constexpr size_t kReservedObjects = 150;
}  // namespace

AutoreleasePool::AutoreleasePool() : AutoreleasePool(std::string()) {}

AutoreleasePool::AutoreleasePool(const std::string& name) : m_name(name)
{
    m_objects.reserve(kReservedObjects);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool()
{
    // Releases can autorelease further objects into this pool; none of them
    // may be left behind when the pool goes away.
    while (!m_objects.empty())
        clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::clear()
{
    std::vector<Ref*> releasing;
    releasing.swap(m_objects);
    for (Ref* object : releasing)
        object->release();
    // Keep the reserved storage when nothing arrived during the clear.
    if (m_objects.empty()) {
        releasing.clear();
        m_objects.swap(releasing);
    }
}

}  // namespace engine
