#include "engine/scene/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& callable)
{
    auto* action = new CallFuncN();
    action->m_functionN = callable;
    action->autorelease();
    return action;
}

void CallFuncN::execute()
{
    if (m_functionN)
        m_functionN(m_target);
}

CallFuncN* CallFuncN::clone() const
{
    return create(m_functionN);
}

}  // namespace engine
