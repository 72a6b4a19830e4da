#pragma once

#include "engine/core/Event.h"

#include <string>

namespace engine {

// A named event with a pointer that the sender keeps and the listeners read
// during the dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), m_eventName(eventName) {}

    const std::string& getEventName() const { return m_eventName; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;
};

}  // namespace engine
