#pragma once

#include "engine/core/EventKeyboard.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Event;
class EventListener;
struct Acceleration;

// A node that receives input: it owns at most one touch listener, one
// keyboard listener and one acceleration listener, made when first enabled
// and registered at the layer's place in the scene graph. A layer fills the
// main window (its lower-left corner is its position) and claims every touch
// that reaches it unless a derived class answers otherwise.
class Layer : public Node {
public:
    // Touch dispatch modes.
    enum class TouchMode {
        ALL_AT_ONCE = 0,
        ONE_BY_ONE = 1,
    };

    static Layer* create();

    bool init() override;
    std::string getDescription() const override;

    // Hooks kept from the older input interface; nothing calls them.
    virtual bool ccTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }
    virtual void ccTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void ccTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void ccTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
    virtual void ccTouchesBegan(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void ccTouchesMoved(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void ccTouchesEnded(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void ccTouchesCancelled(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}

    // What the layer's listeners call.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/, Event* /*event*/) {}
    virtual void didAccelerate(Acceleration* /*acceleration*/) {}
    virtual void onAcceleration(Acceleration* /*acceleration*/, Event* /*event*/) {}
    virtual void registerWithTouchDispatcher() {}

    // A change while touch is enabled replaces the listener at once; while
    // it is disabled it takes effect at the next enabling.
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return m_touchMode; }
    virtual void setSwallowsTouches(bool swallowsTouches);
    virtual bool isSwallowsTouches() const { return m_swallowsTouches; }

    virtual bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    // Seconds between readings, passed on while the accelerometer is on and
    // the layer runs.
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeyboardEnabled() const { return m_keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    // The older interface's key hooks with the key's code; the keyboard
    // listener calls each before its two-argument counterpart.
    virtual void keyPressed(int /*keyCode*/) {}
    virtual void keyReleased(int /*keyCode*/) {}
    virtual void onKeyPressed(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}
    // Old names of the keyboard pair.
    virtual bool isKeypadEnabled() const { return isKeyboardEnabled(); }
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    // Makes or removes the touch listener: one by one or all at once, for
    // the layer's own window.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }

    // The listeners the layer made; the event dispatcher holds them.
    EventListener* getTouchListener() const { return m_touchListener; }
    EventListener* getKeyboardListener() const { return m_keyboardListener; }
    EventListener* getAccelerationListener() const { return m_accelerationListener; }

protected:
    Layer();
    ~Layer() override = default;

    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keyboardEnabled = false;
    EventListener* m_touchListener = nullptr;
    EventListener* m_keyboardListener = nullptr;
    EventListener* m_accelerationListener = nullptr;
    TouchMode m_touchMode = TouchMode::ALL_AT_ONCE;
    bool m_swallowsTouches = true;
};

}  // namespace engine
