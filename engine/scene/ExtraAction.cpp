/*
 * Makes autoreleased fillers; a caller that keeps one must retain it.
 */
#include "engine/scene/ExtraAction.h"

namespace engine {

ExtraAction* ExtraAction::create()
{
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

}  // namespace engine
