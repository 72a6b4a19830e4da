/*
 * Creates delays as autoreleased actions, so a caller that keeps one must retain it.
 */
#include "engine/scene/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

}  // namespace engine
