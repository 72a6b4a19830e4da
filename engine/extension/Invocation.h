#pragma once

#include "engine/core/Ref.h"

namespace engine::extension {

// What a control calls for an event: a member function of the target that
// takes the sending control and the event's bit.
using ControlHandler = void (Ref::*)(Ref* sender, int controlEvent);

// The handler of a class derived from Ref: controlHandler(&Panel::changed).
template <class T>
ControlHandler controlHandler(void (T::*method)(Ref*, int))
{
    return static_cast<ControlHandler>(method);
}

// One registration with a control: a target (not retained), its handler
// and the event bit it was registered for.
class Invocation : public Ref {
public:
    // Autoreleased.
    static Invocation* create(Ref* target, ControlHandler action, int controlEvent);

    virtual ControlHandler getAction() const { return m_action; }
    virtual Ref* getTarget() const { return m_target; }
    virtual int getControlEvent() const { return m_controlEvent; }

    // Calls the handler on the target with the sender and the event, when
    // both are set.
    void invoke(Ref* sender);

private:
    Invocation(Ref* target, ControlHandler action, int controlEvent);

    ControlHandler m_action;
    Ref* m_target;
    int m_controlEvent;
};

}  // namespace engine::extension
