#pragma once

#include "engine/core/Vector.h"
#include "engine/extension/Invocation.h"
#include "engine/scene/Layer.h"

#include <unordered_map>

namespace engine::extension {

// The base of the extension controls: a state, three flags and, per event
// bit, the targets and handlers to call when the control sends that event.
// Its touch listener (one by one, swallowing) is made at initialisation; the
// control itself claims no touch. Main thread only.
class Control : public Layer {
public:
    enum class State {
        NORMAL = 1,
        HIGHLIGHTED = 2,
        DISABLED = 4,
        SELECTED = 8,
    };

    // Events are the bits 1 << 0 to 1 << 8; the pickers send only this one.
    static constexpr int EVENT_VALUE_CHANGED = 1 << 8;
    static constexpr int EVENT_BITS = 9;

    static Control* create();

    bool init() override;

    // Enabled means the state 1, disabled the state 4.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return m_highlighted; }
    virtual void needsLayout() {}
    // Calls every registration of each bit set, bits in rising order,
    // registrations in the order they were made.
    virtual void sendActionsForControlEvents(int controlEvents);
    virtual void addTargetWithActionForControlEvents(Ref* target, ControlHandler action, int controlEvents);
    // A null target or action matches any; both null clear the bits' lists.
    virtual void removeTargetWithActionForControlEvents(Ref* target, ControlHandler action, int controlEvents);
    // The touch in the control's own node space.
    virtual Vec2 getTouchLocation(Touch* touch);
    // Whether the touch lies in the control's bounding box (edges count).
    virtual bool isTouchInside(Touch* touch);
    virtual State getState() const { return m_state; }

    // Passed on to every child.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_isOpacityModifyRGB; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* /*touch*/, Event* /*event*/) override {}
    void onTouchEnded(Touch* /*touch*/, Event* /*event*/) override {}
    void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) override {}

protected:
    Control() = default;

    void addTargetWithActionForControlEvent(Ref* target, ControlHandler action, int controlEvent);
    void removeTargetWithActionForControlEvent(Ref* target, ControlHandler action, int controlEvent);
    // The registrations of one bit, made on first use.
    Vector<Invocation*>& dispatchListForControlEvent(int controlEvent);

    bool m_enabled = false;
    bool m_selected = false;
    bool m_highlighted = false;
    std::unordered_map<int, Vector<Invocation*>> m_dispatchTable;
    bool m_isOpacityModifyRGB = false;
    State m_state = State::NORMAL;
};

}  // namespace engine::extension
