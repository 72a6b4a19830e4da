/*
 * Owns a node's components by name and forwards the node's events to them. Each component gets one
 * reference on add and gives it back through detach, whichever way it leaves. Removal and stepping
 * are arranged so that hooks and updates may change the container while it works.
 */
#include "engine/scene/ComponentContainer.h"

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

namespace {

// onRemove runs while the owner is still set, so the hook can reach the node; the release comes
// last because it may destroy the component.
void detach(Component* component)
{
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
}

}  // namespace

ComponentContainer::~ComponentContainer()
{
    removeAll();
}

bool ComponentContainer::add(Component* component)
{
    if (!component || m_componentMap.count(component->getName()) != 0)
        return false;
    component->retain();
    m_componentMap.emplace(component->getName(), component);
    // The owner is set before onAdd so that the hook can already use it.
    component->setOwner(m_owner);
    component->onAdd();
    return true;
}

Component* ComponentContainer::get(const std::string& name) const
{
    auto it = m_componentMap.find(name);
    return it != m_componentMap.end() ? it->second : nullptr;
}

bool ComponentContainer::remove(const std::string& name)
{
    auto it = m_componentMap.find(name);
    if (it == m_componentMap.end())
        return false;
    Component* component = it->second;
    // Erased before the hook runs, so onRemove no longer finds the component here. The name may be
    // the component's own string and is not read after this.
    m_componentMap.erase(it);
    detach(component);
    return true;
}

bool ComponentContainer::removeComponent(Component* component)
{
    // Compares the pointer too, so a different component of the same name stays.
    return component && get(component->getName()) == component && remove(component->getName());
}

void ComponentContainer::removeAll()
{
    // The hooks may not reach the map while it is walked.
    std::unordered_map<std::string, Component*> components;
    components.swap(m_componentMap);
    for (auto& entry : components)
        detach(entry.second);
}

void ComponentContainer::onEnter()
{
    for (auto& entry : m_componentMap)
        entry.second->onEnter();
}

void ComponentContainer::onExit()
{
    for (auto& entry : m_componentMap)
        entry.second->onExit();
}

void ComponentContainer::visit(float delta)
{
    if (m_componentMap.empty())
        return;
    // An update may add or remove components: the walk goes over a copy,
    // and a component removed meanwhile is not stepped any more.
    std::vector<Component*> components;
    components.reserve(m_componentMap.size());
    for (auto& entry : m_componentMap) {
        entry.second->retain();
        components.push_back(entry.second);
    }
    // An update may drop the last outside reference to the node; this one keeps it alive during
    // the loop.
    m_owner->retain();
    for (Component* component : components) {
        // A component removed by an earlier update has lost its owner and is skipped.
        if (component->getOwner() == m_owner)
            component->update(delta);
    }
    m_owner->release();
    for (Component* component : components)
        component->release();
}

}  // namespace engine
