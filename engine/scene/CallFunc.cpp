/*
 * Runs a stored callback when the action is updated: update ignores the time and goes through the
 * virtual execute, so a subclass changes the call by overriding that.
 */
#include "engine/scene/CallFunc.h"

#include "engine/core/ChangeMark.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& callable)
{
    auto* action = new CallFunc();
    action->m_function = callable;
    action->autorelease();
    return action;
}

CallFunc* CallFunc::createWithSelector(Ref* selectorTarget, SEL_CallFunc member)
{
    return createCalling(selectorTarget, member, &CallFunc::m_callFunc);
}

CallFunc::~CallFunc()
{
    if (m_selectorTarget)
        m_selectorTarget->release();
}

void CallFunc::initWithTarget(Ref* selectorTarget)
{
    replaceRetained(m_selectorTarget, selectorTarget);
}

void CallFunc::execute()
{
    // The call may change anything on the screen.
    ChangeMark::mark();
    // The object needs no check of its own, because createCalling sets the member only together
    // with a non-null object.
    if (m_callFunc)
        (m_selectorTarget->*m_callFunc)();
    else if (m_function)
        m_function();
}

void CallFunc::update(float /*time*/)
{
    execute();
}

CallFunc* CallFunc::clone() const
{
    // The copy retains the object for itself, so it does not depend on this action staying alive.
    if (m_selectorTarget && m_callFunc)
        return createWithSelector(m_selectorTarget, m_callFunc);
    return create(m_function);
}

}  // namespace engine
