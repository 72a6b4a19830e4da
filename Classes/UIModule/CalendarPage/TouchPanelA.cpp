#include "Classes/UIModule/CalendarPage/TouchPanelA.h"

#include "Classes/UIModule/CalendarPage/AreaSelectItem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"

using namespace engine;

TouchPanelA* TouchPanelA::create(const Size& size)
{
    auto* panel = new TouchPanelA();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    panel->setContentSize(size);
    return panel;
}

void TouchPanelA::onEnter()
{
    Sprite::onEnter();
    if (m_listener != nullptr)
        return;
    // The listener is made for the window the sheet stands in, which it
    // knows once it is in a scene.
    GLView* view = getGLView() != nullptr ? getGLView() : Director::getInstance()->getOpenGLView();
    m_listener = EventListenerTouchOneByOne::create(view);
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBeganAt(touch, event); };
    m_listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEndedAt(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

bool TouchPanelA::onTouchBeganAt(Touch* touch, Event* event)
{
    const Vec2 point = touch->getLocation();
    if (!hitTest(int(point.x), int(point.y)) || !isVisible() || !isAncestorsVisible())
        return false;
    m_pressed = true;
    for (AreaSelectItem* item : m_items)
        item->onTouchBegan(touch, event);
    return true;
}

void TouchPanelA::onTouchEndedAt(Touch* touch, Event* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // A click may close the popup and so end the sheet: the list is walked
    // on a copy while the sheet is kept.
    retain();
    const std::vector<AreaSelectItem*> items = m_items;
    for (AreaSelectItem* item : items)
        item->handleTouchEnded(touch, event);
    release();
}
