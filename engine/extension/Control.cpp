/*
 * Gives controls their enabled, selected and highlighted flags and a table of handlers per event
 * bit. The public methods split a mask into single bits; registrations are kept in m_dispatchTable
 * under their bit, and sendActionsForControlEvents() calls them from there. init() goes through
 * virtual setters, so an override of a setter or of needsLayout() runs before a derived class has
 * built its parts and must cope with that.
 */
#include "engine/extension/Control.h"

#include "engine/core/Touch.h"

#include <vector>

namespace engine::extension {

Control* Control::create()
{
    auto* control = new Control();
    return autoreleasedIf(control, control->init());
}

bool Control::init()
{
    if (!Layer::init())
        return false;
    m_state = State::NORMAL;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    // The layer's listener, one by one and swallowing, for the control's
    // own window.
    m_touchMode = TouchMode::ONE_BY_ONE;
    m_swallowsTouches = true;
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_state = enabled ? State::NORMAL : State::DISABLED;
    needsLayout();
}

void Control::setSelected(bool selected)
{
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    needsLayout();
}

void Control::sendActionsForControlEvents(int controlEvents)
{
    // A handler may release the last other reference to the control.
    retain();
    // A mask of 257 sends event 1 and then event 256; bits from 1 << 9 upwards are ignored.
    for (int bit = 0; bit < EVENT_BITS; ++bit) {
        const int event = 1 << bit;
        if (!(controlEvents & event))
            continue;
        // A copy: a handler may add or remove registrations.
        const Vector<Invocation*> invocations = dispatchListForControlEvent(event);
        // A registration that a handler adds for this same event is first called at the next send.
        for (Invocation* invocation : invocations)
            invocation->invoke(this);
    }
    release();
}

void Control::addTargetWithActionForControlEvents(Ref* target, ControlHandler action, int controlEvents)
{
    for (int bit = 0; bit < EVENT_BITS; ++bit) {
        if (controlEvents & (1 << bit))
            addTargetWithActionForControlEvent(target, action, 1 << bit);
    }
}

void Control::addTargetWithActionForControlEvent(Ref* target, ControlHandler action, int controlEvent)
{
    // Duplicates are not checked: a pair registered twice is called twice, and one removal takes
    // out both.
    dispatchListForControlEvent(controlEvent).pushBack(Invocation::create(target, action, controlEvent));
}

void Control::removeTargetWithActionForControlEvents(Ref* target, ControlHandler action, int controlEvents)
{
    for (int bit = 0; bit < EVENT_BITS; ++bit) {
        if (controlEvents & (1 << bit))
            removeTargetWithActionForControlEvent(target, action, 1 << bit);
    }
}

void Control::removeTargetWithActionForControlEvent(Ref* target, ControlHandler action, int controlEvent)
{
    Vector<Invocation*>& invocations = dispatchListForControlEvent(controlEvent);
    if (!target && !action) {
        invocations.clear();
        return;
    }
    // Collected first, because erasing inside the loop would invalidate its iterators.
    std::vector<Invocation*> matches;
    for (Invocation* invocation : invocations) {
        if ((!target || invocation->getTarget() == target) && (!action || invocation->getAction() == action))
            matches.push_back(invocation);
    }
    for (Invocation* invocation : matches)
        invocations.eraseObject(invocation);
}

Vector<Invocation*>& Control::dispatchListForControlEvent(int controlEvent)
{
    // An unknown bit gets an empty list here, so sending or removing an event without
    // registrations needs no special case.
    return m_dispatchTable[controlEvent];
}

Vec2 Control::getTouchLocation(Touch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(Touch* touch)
{
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the control's own, as getTouchLocation() does.
    const Vec2 location = m_parent ? m_parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(location);
}

void Control::setOpacityModifyRGB(bool value)
{
    m_isOpacityModifyRGB = value;
    for (Node* child : m_children)
        child->setOpacityModifyRGB(value);
}

bool Control::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    // Declines the touch, so its later moves and its end are not delivered here; a derived control
    // that wants them overrides this.
    return false;
}

}  // namespace engine::extension
