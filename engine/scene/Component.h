#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Node;

// A named piece of behaviour attached to a node. The node's component
// container tells it when it is added and removed, when the node enters and
// exits, and steps it every frame while it is attached.
class Component : public Ref {
public:
    static Component* create();

    virtual bool init() { return true; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    virtual void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Not retained; null while the component is in no container.
    virtual void setOwner(Node* owner) { m_owner = owner; }
    Node* getOwner() const { return m_owner; }

    virtual void update(float /*delta*/) {}
    virtual bool serialize(void* /*archive*/) { return true; }
    virtual void onEnter() {}
    virtual void onExit() {}
    // After it joined a container, before it leaves one.
    virtual void onAdd() {}
    virtual void onRemove() {}

protected:
    Component() = default;
    ~Component() override = default;

    Node* m_owner = nullptr;
    std::string m_name;
    bool m_enabled = true;
};

}  // namespace engine
