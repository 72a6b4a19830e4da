/*
 * Builds fades to opacity 0, each reversed by a FadeIn.
 */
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

FadeTo* FadeOut::reverse() const
{
    auto* action = FadeIn::create(m_duration);
    // Linked back to this action, the new fade can return to the opacity found at its start.
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

}  // namespace engine
