/*
 * Makes the target visible on update whatever the progress, and offers a Hide as its reverse.
 */
#include "engine/scene/Show.h"

#include "engine/scene/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float /*time*/)
{
    if (m_target)
        m_target->setVisible(true);
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

}  // namespace engine
