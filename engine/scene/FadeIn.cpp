#include "engine/scene/FadeIn.h"

#include "engine/scene/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn::~FadeIn()
{
    if (m_reverseAction)
        m_reverseAction->release();
}

void FadeIn::setReverseAction(FadeTo* action)
{
    replaceRetained(m_reverseAction, action);
}

void FadeIn::startWithTarget(Node* target)
{
    m_toOpacity = m_reverseAction ? m_reverseAction->getFromOpacity() : 255;
    FadeTo::startWithTarget(target);
}

FadeTo* FadeIn::reverse() const
{
    auto* action = FadeOut::create(m_duration);
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

}  // namespace engine
