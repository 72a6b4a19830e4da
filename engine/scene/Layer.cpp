/*
 * Turns a node's input switches into listeners on the event dispatcher. Each switch ignores a
 * value it already has; otherwise it stores the flag, drops the old listener and, when turning on,
 * builds a new one whose callbacks forward to the layer's virtual methods, so a derived class
 * receives input by overriding them. Touch mode and swallowing are read only while a touch
 * listener is being built, which is why their setters rebuild an active one. The stored listener
 * pointers are what later removal relies on, and they are null while the input is off.
 */
#include "engine/scene/Layer.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Device.h"

namespace engine {

Layer::Layer()
{
    // With this flag the position places the lower-left corner, although the anchor point set next
    // is the centre.
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create()
{
    auto* layer = new Layer();
    return autoreleasedIf(layer, layer->init());
}

bool Layer::init()
{
    setContentSize(m_director->getWinSizeForView(nullptr));
    return true;
}

std::string Layer::getDescription() const { return StringUtils::format("<Layer | Tag = %d>", m_tag); }

// Only the one-by-one listener asks this; in the default ALL_AT_ONCE mode the answer is not used.
bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    if (!enabled) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener = nullptr;
        return;
    }
    // The pointer is open to derived classes, so a listener already stored there is kept rather
    // than overwritten.
    if (m_touchListener)
        return;

    if (m_touchMode == TouchMode::ONE_BY_ONE) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create(m_glView);
        listener->setSwallowTouches(m_swallowsTouches);
        // The callbacks hold a plain pointer to the layer, so they may run only while it exists.
        listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        m_touchListener = listener;
    } else {
        EventListenerTouchAllAtOnce* listener = EventListenerTouchAllAtOnce::create(m_glView);
        listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
            onTouchesBegan(touches, event);
        };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event* event) {
            onTouchesMoved(touches, event);
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event* event) {
            onTouchesEnded(touches, event);
        };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& touches, Event* event) {
            onTouchesCancelled(touches, event);
        };
        m_touchListener = listener;
    }
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void Layer::setTouchMode(TouchMode mode)
{
    if (mode == m_touchMode)
        return;
    m_touchMode = mode;
    // Off and then on, because setTouchEnabled(true) alone would return early on the unchanged
    // flag and leave the old mode's listener in place.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallowsTouches)
{
    if (swallowsTouches == m_swallowsTouches)
        return;
    m_swallowsTouches = swallowsTouches;
    // Only a one-by-one listener takes the swallow flag; in ALL_AT_ONCE mode the rebuild yields a
    // listener that behaves as before.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setKeyboardEnabled(bool enabled)
{
    if (enabled == m_keyboardEnabled)
        return;
    m_keyboardEnabled = enabled;
    // When enabling, the pointer is normally still null, so this call must accept null.
    m_eventDispatcher->removeEventListener(m_keyboardListener);
    m_keyboardListener = nullptr;
    if (!enabled)
        return;
    // No view of its own: it binds to the window current at this moment.
    EventListenerKeyboard* listener = EventListenerKeyboard::create(nullptr);
    listener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) {
        keyPressed(int(key));
        onKeyPressed(key, event);
    };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        keyReleased(int(key));
        onKeyReleased(key, event);
    };
    m_keyboardListener = listener;
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_accelerometerEnabled)
        return;
    m_accelerometerEnabled = enabled;
    // The device is told of both changes, on and off, before the listener is touched.
    Device::setAccelerometerEnabled(enabled);
    m_eventDispatcher->removeEventListener(m_accelerationListener);
    m_accelerationListener = nullptr;
    if (!enabled)
        return;
    m_accelerationListener = EventListenerAcceleration::create(
        m_glView, [this](Acceleration* acceleration, Event* event) { onAcceleration(acceleration, event); });
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_accelerationListener, this);
}

void Layer::setAccelerometerInterval(double interval)
{
    // An interval given at any other time is not stored, so the caller has to pass it again once
    // the layer runs.
    if (m_accelerometerEnabled && m_running)
        Device::setAccelerometerInterval(float(interval));
}

}  // namespace engine
