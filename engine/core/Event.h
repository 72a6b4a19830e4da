#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that happened, on its way from the event dispatcher to the
// listeners. Events of the views and of dispatchCustomEvent live only for
// their dispatch.
class Event : public Ref {
public:
    enum class Type {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        CUSTOM = 6,
    };

    explicit Event(Type type) : m_type(type) {}

    Type getType() const { return m_type; }

    // No listener after the current one gets the event.
    void stopPropagation() { m_isStopped = true; }
    bool isStopped() const { return m_isStopped; }

    // The node of the listener being called; null for listeners with a fixed
    // priority.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* target) { m_currentTarget = target; }

    // The button that began or ended a touch made from a mouse press (0 left,
    // 1 right, 2 middle); 0 for moves. Mouse events keep their button here
    // too (-1 when none).
    int getMouseButton() const { return m_mouseButton; }
    void setMouseButton(int button) { m_mouseButton = button; }

private:
    Type m_type;
    bool m_isStopped = false;
    Node* m_currentTarget = nullptr;
    int m_mouseButton = 0;
};

}  // namespace engine
