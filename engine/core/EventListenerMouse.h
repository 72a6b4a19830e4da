/*
 * Mouse listener with five independent callbacks, one for each kind of mouse event, any of which
 * may stay empty. They receive the EventMouse itself, from which cursor and scroll values can be
 * read.
 */
#pragma once

#include "engine/core/EventListener.h"

namespace engine {

class EventMouse;

// Accepted by the dispatcher even with no callback set.
class EventListenerMouse : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerMouse* create(GLView* view);

    bool init(GLView* view);
    bool checkAvailable() override;
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;
    std::function<void(EventMouse*)> onMouseDoubleClick;
};

}  // namespace engine
