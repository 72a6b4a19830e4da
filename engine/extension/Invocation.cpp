/*
 * Keeps a target, a handler and an event bit together so that invoke can call the handler later
 * with the stored bit; a null target or handler makes it do nothing.
 */
#include "engine/extension/Invocation.h"

namespace engine::extension {

Invocation::Invocation(Ref* target, ControlHandler action, int controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent)
{
}

Invocation* Invocation::create(Ref* target, ControlHandler action, int controlEvent)
{
    auto* invocation = new Invocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void Invocation::invoke(Ref* sender)
{
    if (m_target && m_action)
        (m_target->*m_action)(sender, m_controlEvent);
}

}  // namespace engine::extension
