/*
 * Runs a stored callback with the node held in m_target at the moment of the call; the inherited
 * update reaches this execute by virtual dispatch.
 */
#include "engine/scene/CallFuncN.h"

#include "engine/core/ChangeMark.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& callable)
{
    auto* action = new CallFuncN();
    action->m_functionN = callable;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::createWithSelector(Ref* selectorTarget, SEL_CallFuncN member)
{
    return createCalling(selectorTarget, member, &CallFuncN::m_callFuncN);
}

void CallFuncN::execute()
{
    // The call may change anything on the screen.
    ChangeMark::mark();
    if (m_callFuncN)
        (m_selectorTarget->*m_callFuncN)(m_target);
    else if (m_functionN)
        m_functionN(m_target);
}

CallFuncN* CallFuncN::clone() const
{
    // The base clone would copy only the fields of CallFunc and so lose the member or callable
    // kept here.
    if (m_selectorTarget && m_callFuncN)
        return createWithSelector(m_selectorTarget, m_callFuncN);
    return create(m_functionN);
}

}  // namespace engine
