#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
class PanelButton;

// The base of the docked panels of the main window (top bar, bottom panes,
// left column panels, the search bar, the tick panel): a coloured rectangle
// with show and hide hooks, a common click hook for its buttons and a touch
// listener of its own. A derived panel that claims a touch keeps it from
// everything beneath it. Unlike the event base node the panel keeps no wish:
// its listener is not registered again when it re-enters a scene. Main
// thread only.
class CPanelBase : public engine::Sprite, public SkinNode {
public:
    // The action that animateTo runs.
    static constexpr int kAnimateTag = 99478;

    // A plain rectangle of the colour and size, then initContent. True.
    virtual bool initPanel(const engine::Color3B& colour, float width, float height);
    // Derived panels lay themselves out for a new size.
    virtual void setPanelSize(float width, float height);
    // The common click callback of a derived panel's buttons, which switch
    // on the button's tag.
    virtual void onButtonClick(PanelButton* button);
    virtual void onShow();
    virtual void onHide();
    // The content hook of initPanel.
    virtual void initContent() {}
    // Registers (scene-graph priority) or removes the touch listener;
    // nothing without a window or when nothing changes.
    virtual void setTouchEnabled(bool enable);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool isShown() const { return m_shown; }
    int getUserInt() const { return m_userInt; }
    void setUserInt(int value) { m_userInt = value; }
    int getUserInt2() const { return m_userInt2; }
    void setUserInt2(int value) { m_userInt2 = value; }
    // Not retained (the node's own user object is).
    void* getPanelObject() const { return m_panelObject; }
    void setPanelObject(void* object) { m_panelObject = object; }
    bool isUserFlag() const { return m_userFlag; }
    void setUserFlag(bool flag) { m_userFlag = flag; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    bool isTouchListening() const { return m_touchListening; }

    // Moves and resizes the panel linearly over the duration, through
    // setPanelSize with whole points at every step.
    void animateTo(float duration, const engine::Vec2& position, const engine::Size& size);

protected:
    CPanelBase() = default;
    ~CPanelBase() override;

    // For derived panels, before their listener is made.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }

private:
    bool m_shown = true;
    int m_userInt = 0;
    int m_userInt2 = 0;
    void* m_panelObject = nullptr;
    bool m_userFlag = false;
    bool m_swallowTouches = true;
    bool m_touchListening = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
