#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class EventMouse;
class Touch;
class Vec2;
}  // namespace engine

// The node that owns its own input listeners: every clickable or hoverable
// widget derives from it. It keeps a one-by-one touch listener (scene-graph
// or fixed priority, swallowing by default) and a mouse listener (pointer
// moves, and on request the wheel and left double-clicks), both made for the
// node's own window, so that one window's events never reach another's
// nodes. What the owner wants is remembered apart from what is registered:
// the listeners go when the node leaves the running scene and come back
// when it enters again, and a node without a window registers once it has
// one. One node of the whole program is the hovered one; a node that takes
// the hover sends the one before it its mouse-leave. Main thread only.
class EventBaseNode : public engine::Node {
public:
    // Wishes of the owner, as kept in the touch and mouse states.
    enum ListenerState { kStateUnset = 0, kStateWanted = 1, kStateNotWanted = 2 };

    // The hover test at a point of the window: enters (mouse-enter) when the
    // node's hit test at the point, truncated, is true and it was not
    // hovered; leaves (mouse-leave) in the opposite case. Whether hovered.
    virtual bool updateHover(float x, float y);
    // Registers or removes the touch listener with a fixed priority; the
    // priority is not remembered: entering a scene again registers with
    // scene-graph priority.
    virtual void setTouchEnabledWithPriority(bool enable, int priority);
    virtual void setTouchEnabled(bool enable);
    // True claims the touch: its moves and end come here, and with
    // swallowing on it reaches no listener below.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Registers or removes the mouse listener (scene-graph priority). Its
    // wheel and double-click routes follow the wanted flags at registration.
    virtual void setMouseEnabled(bool enable);
    // The mouse listener's callbacks.
    virtual void onMouseMove(engine::EventMouse* event);
    virtual void onMouseScroll(engine::EventMouse* event);
    virtual void onMouseButton(engine::EventMouse* event);
    virtual void onMousePress(engine::EventMouse* event);
    // A button pressed at the window point (a right press opens a chart's
    // menu through the mouse route, not the touches): true keeps it from
    // the nodes below. The base takes none.
    virtual bool onPressAt(float x, float y);
    // True takes the pointer: the move goes no further and the node becomes
    // the hovered one.
    virtual bool onMouseMoveAt(float x, float y);
    // A wheel turn; scrollY is positive for a turn away from the user. True
    // takes it.
    virtual bool onScrollAt(int scrollX, int scrollY, int x, int y);
    // A double-click on the node.
    virtual void onClickAt(int x, int y);
    // Touch, then mouse, with the same value.
    virtual void setEventsEnabled(bool enable);

    bool isScrollEventsWanted() const { return m_scrollEventsWanted; }
    void setScrollEventsWanted(bool wanted) { m_scrollEventsWanted = wanted; }
    bool isClickEventsWanted() const { return m_clickEventsWanted; }
    void setClickEventsWanted(bool wanted) { m_clickEventsWanted = wanted; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }
    int getTouchState() const { return m_touchState; }
    void setTouchState(int state) { m_touchState = state; }
    int getMouseState() const { return m_mouseState; }
    void setMouseState(int state) { m_mouseState = state; }
    bool getStateFlag() const { return m_stateFlag; }
    virtual int getTouchPriority() const { return m_touchPriority; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    bool isMouseListening() const { return m_mouseListening; }
    bool isTouchListening() const { return m_touchListening; }

    // Takes effect on a registered touch listener at once.
    void setSwallowTouches(bool swallow);

    // The single hovered node of the program (null: none).
    static engine::Node* getHoveredNode() { return s_hoveredNode; }
    // Makes the node the hovered one; the one hovered before, when another,
    // gets its mouse-leave first. Null is allowed.
    static void setHoveredNode(engine::Node* node);
    // When the node is the hovered one: no node is, and the node gets its
    // mouse-leave.
    static void releaseHover(engine::Node* node);
    // When the node is the hovered one, no node is, without a mouse-leave:
    // for the destructors of nodes that can take the hover.
    static void forgetHover(engine::Node* node);
    // The class-wide touch priority that new nodes take (0 at first).
    static int getDefaultTouchPriority() { return s_defaultTouchPriority; }
    static void setDefaultTouchPriority(int priority) { s_defaultTouchPriority = priority; }

    // The hover test at the point; this node when hovered, else null.
    EventBaseNode* hoverAt(int x, int y);

    void onEnter() override;
    void onExit() override;

protected:
    EventBaseNode();
    ~EventBaseNode() override;

    // Buttons with a hit area: a node outside which they take neither
    // presses nor the hover (null: no such limit).
    static bool insideHitArea(engine::Node* area, const engine::Vec2& point);
    // The hover test at the pointer within the area: outside it a hovered
    // node leaves; inside it, with capture, a node that is hovered becomes
    // the program's hovered node and the move goes no further. Whether the
    // pointer is inside the area.
    bool hoverWithin(engine::Node* area, engine::EventMouse* event, bool capture);
    // A press within the area: only while touch listens and the node and its
    // ancestors are visible. Notes the press point in `beganAt`; whether the
    // node's hit test takes the press.
    bool pressWithin(engine::Node* area, engine::Touch* touch, engine::Vec2& beganAt);

    void setStateFlag(bool flag) { m_stateFlag = flag; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

private:
    // Both registrations; a priority of 0 means scene-graph priority.
    void enableTouch(bool enable, bool fixedPriority, int priority);
    void removeTouchListener();
    void removeMouseListener();

    static engine::Node* s_hoveredNode;
    static int s_defaultTouchPriority;

    bool m_scrollEventsWanted = true;
    bool m_clickEventsWanted = false;
    bool m_hovered = false;
    int m_touchState = kStateUnset;
    int m_mouseState = kStateUnset;
    bool m_stateFlag = false;
    int m_touchPriority;
    bool m_swallowTouches = true;
    bool m_mouseListening = false;
    bool m_touchListening = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::EventListenerMouse* m_mouseListener = nullptr;
};
