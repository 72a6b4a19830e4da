/*
 * Switches its target node's visibility off when the action updates, and offers a Show as the way
 * back.
 */
#include "engine/scene/Hide.h"

#include "engine/scene/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create()
{
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float /*time*/)
{
    if (m_target)
        m_target->setVisible(false);
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

}  // namespace engine
