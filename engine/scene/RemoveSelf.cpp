/*
 * An instant action whose update detaches the target from its parent, passing on the cleanup
 * choice made at creation.
 */
#include "engine/scene/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp)
{
    auto* action = new RemoveSelf();
    action->m_isNeedCleanUp = isNeedCleanUp;
    action->autorelease();
    return action;
}

void RemoveSelf::update(float /*time*/)
{
    if (m_target)
        m_target->removeFromParentAndCleanup(m_isNeedCleanUp);
}

}  // namespace engine
