#include "engine/scene/FadeOut.h"

#include "engine/scene/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut::~FadeOut()
{
    if (m_reverseAction)
        m_reverseAction->release();
}

void FadeOut::setReverseAction(FadeTo* action)
{
    replaceRetained(m_reverseAction, action);
}

void FadeOut::startWithTarget(Node* target)
{
    m_toOpacity = m_reverseAction ? m_reverseAction->getFromOpacity() : 0;
    FadeTo::startWithTarget(target);
}

FadeTo* FadeOut::reverse() const
{
    auto* action = FadeIn::create(m_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

}  // namespace engine
