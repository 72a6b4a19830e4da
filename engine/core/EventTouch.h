#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace engine {

class Touch;

// Touches that began, moved, ended or were cancelled together in one view.
// The event does not retain its touches.
class EventTouch : public Event {
public:
    enum class EventCode {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    static constexpr size_t kMaxTouches = 15;

    EventTouch() : Event(Type::TOUCH) { m_touches.reserve(kMaxTouches); }

    EventCode getEventCode() const { return m_eventCode; }
    void setEventCode(EventCode code) { m_eventCode = code; }

    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(const std::vector<Touch*>& touches) { m_touches = touches; }

private:
    EventCode m_eventCode = EventCode::BEGAN;
    std::vector<Touch*> m_touches;
};

}  // namespace engine
