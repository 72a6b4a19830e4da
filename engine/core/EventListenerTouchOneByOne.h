#pragma once

#include "engine/core/EventListener.h"

#include <vector>

namespace engine {

class Touch;

// Sees touches one at a time. A touch whose began callback answers true is
// claimed: the listener then gets its moves and its end. With swallowing on,
// a claimed touch goes to no listener after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create(GLView* view);

    bool init(GLView* view);
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool needSwallow) { m_needSwallow = needSwallow; }
    bool isSwallowTouches() const { return m_needSwallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    // Touches claimed and not yet ended; not retained.
    std::vector<Touch*> m_claimedTouches;
    bool m_needSwallow = false;
};

}  // namespace engine
