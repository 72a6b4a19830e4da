/*
 * Builds fades to opacity 255, each reversed by a FadeOut.
 */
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

FadeTo* FadeIn::reverse() const
{
    auto* action = FadeOut::create(m_duration);
    // The cast is needed because the reverse takes a mutable pointer to this action.
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

}  // namespace engine
