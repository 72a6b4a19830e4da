#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Component;
class Node;

// The components of one node by name, each retained while it is here. The
// node makes it with its first component and passes on its enter, exit and
// per-frame update.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : m_owner(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // False when a component of that name is already here.
    bool add(Component* component);
    Component* get(const std::string& name) const;
    // False when there is none of that name. The component hears onRemove
    // and loses its owner before it is released.
    bool remove(const std::string& name);
    bool removeComponent(Component* component);
    // Every component leaves, as remove does.
    void removeAll();
    bool isEmpty() const { return m_componentMap.empty(); }

    void onEnter();
    void onExit();
    // Steps every component; one may remove itself or others meanwhile.
    void visit(float delta);

private:
    std::unordered_map<std::string, Component*> m_componentMap;
    Node* m_owner;
};

}  // namespace engine
