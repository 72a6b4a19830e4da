#pragma once

#include "engine/core/EventListener.h"

namespace engine {

class EventCustom;

// Hears the custom events of one name in one view.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(GLView* view, const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    bool init(GLView* view, const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

private:
    std::function<void(EventCustom*)> m_onCustomEvent;
};

}  // namespace engine
