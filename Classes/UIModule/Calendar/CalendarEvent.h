#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Event;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class EventMouse;
class Touch;
}  // namespace engine

// The calendar's small clickable node: it turns its own touch and mouse
// listeners into press, release, drag and hover operations that subclasses
// override. A press counts only on the visible node and, when a clip node is
// set, only inside that node while it is visible. Every node takes a serial
// id that wraps after 8000001. Main thread only.
class CalendarEvent : public engine::Node {
public:
    static constexpr int kLastId = 8000001;

    CalendarEvent();
    ~CalendarEvent() override;

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual std::string getText() const { return m_text; }
    virtual void setText(const std::string& text) { m_text = text; }
    virtual engine::Node* getClipNode() const { return m_clipNode; }
    virtual void setClipNode(engine::Node* node) { m_clipNode = node; }
    // The press test; the answer claims the touch for the listener.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // The end of a touch: reaches onTouchEnded only after an accepted press.
    virtual void handleTouchEnded(engine::Touch* touch, engine::Event* event);
    // The pointer came over the node; true marks it hovering.
    virtual bool onHoverEnter(const engine::Vec2& location);
    virtual void onHoverLeave(const engine::Vec2& location);
    // Every pointer move, before the hover test.
    virtual void onMouseMoved(const engine::Vec2& location);
    // What onTouchBegan answers, once it knows whether the press hit.
    virtual bool claimResult(engine::Touch* touch, engine::Event* event, bool hit);
    // The release of an accepted press.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A drag during a press.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void handleTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // A mouse listener of the main window on this node, or none.
    void setMouseEnabled(bool enabled);
    // A non-swallowing touch listener of the node's window (the main one
    // before it has one) with fixed priority -100, else on this node; or
    // none. False when switched off.
    bool setTouchEnabled(bool enabled, bool fixedPriority);
    void onMouseMove(engine::EventMouse* event);
    // The hover test at a window point after onMouseMoved; whether the
    // point is over the node.
    bool trackHover(const engine::Vec2& location);
    // The same test without onMouseMoved, for owners that track the pointer
    // for their cells.
    bool updateHovering(const engine::Vec2& location);

    bool isPressed() const { return m_pressed; }
    bool isHovering() const { return m_hovering; }
    bool isMouseEnabled() const { return m_mouseEnabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    const engine::Vec2& getTouchDownPoint() const { return m_touchDown; }

    // The id the next node takes (tests set it to reach the wrap).
    static void setLastId(int id) { s_lastId = id; }

protected:
    void setTouchDownPoint(const engine::Vec2& point) { m_touchDown = point; }
    void setHovering(bool hovering) { m_hovering = hovering; }

private:
    static int s_lastId;

    int m_id;
    std::string m_text;
    engine::Node* m_clipNode = nullptr;
    engine::Vec2 m_touchDown;
    bool m_mouseEnabled = false;
    bool m_hovering = false;
    engine::EventListenerMouse* m_mouseListener = nullptr;
    bool m_pressed = false;
    bool m_touchEnabled = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
