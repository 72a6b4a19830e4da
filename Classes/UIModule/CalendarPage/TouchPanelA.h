#pragma once

#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
class AreaSelectItem;

// The invisible sheet under the area filter's buttons that takes the
// touches for all of them: a press on the visible sheet goes to every
// button, and so does its end. It never swallows, so the popup's own
// buttons still hear the touch. Main thread only.
class TouchPanelA : public engine::Sprite {
public:
    // Autoreleased, of the size; null when it cannot be made.
    static TouchPanelA* create(const engine::Size& size);

    // The buttons it passes touches to (children of the sheet).
    void addItem(AreaSelectItem* item) { m_items.push_back(item); }
    const std::vector<AreaSelectItem*>& getItems() const { return m_items; }
    bool isPressed() const { return m_pressed; }

    // The listener's began and ended handlers.
    virtual bool onTouchBeganAt(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEndedAt(engine::Touch* touch, engine::Event* event);

    void onEnter() override;

private:
    TouchPanelA() = default;

    std::vector<AreaSelectItem*> m_items;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    bool m_pressed = false;
};
