#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Event;
class GLView;
class Node;

// Receives the events of one group (its listener id) in one GL view, once
// registered with the event dispatcher. A new listener is unregistered and
// paused; the dispatcher calls it only while it is registered, enabled and
// not paused.
class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        ACCELERATION = 5,
        CUSTOM = 8,
    };

    using ListenerID = std::string;

    // Whether the listener can take events; the dispatcher refuses it when
    // not.
    virtual bool checkAvailable();
    // A new autoreleased, unregistered copy for the same view.
    virtual EventListener* clone() = 0;

    // A disabled listener stays registered but is passed over.
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }

    GLView* getGLView() const { return m_glView; }
    const ListenerID& getListenerID() const { return m_listenerID; }
    Type getType() const { return m_type; }
    bool isRegistered() const { return m_isRegistered; }
    bool isPaused() const { return m_paused; }
    int getFixedPriority() const { return m_fixedPriority; }
    Node* getAssociatedNode() const { return m_node; }

protected:
    EventListener() = default;

    // Binds the listener to the view given; without one to the view whose
    // context is current, else to the main view.
    bool init(GLView* view, Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    // A new listener of the derived kind, initialised with the arguments and
    // autoreleased; null (the object deleted) when its init fails.
    template <class T, class... Args>
    static T* makeListener(Args&&... args)
    {
        auto* listener = new T();
        return autoreleasedIf(listener, listener->init(std::forward<Args>(args)...));
    }

    void setPaused(bool paused) { m_paused = paused; }
    void setRegistered(bool registered) { m_isRegistered = registered; }
    void setFixedPriority(int fixedPriority) { m_fixedPriority = fixedPriority; }
    void setAssociatedNode(Node* node) { m_node = node; }

    // What the dispatcher calls for every event but touches.
    std::function<void(Event*)> m_onEvent;

private:
    friend class EventDispatcher;

    Type m_type = Type::UNKNOWN;
    ListenerID m_listenerID;
    bool m_isRegistered = false;
    // 0 means the order of the scene graph.
    int m_fixedPriority = 0;
    Node* m_node = nullptr;
    bool m_paused = true;
    bool m_isEnabled = true;
    GLView* m_glView = nullptr;
};

}  // namespace engine
