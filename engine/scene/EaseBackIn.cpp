/*
 * Eases an inner action with a cubic that starts backwards, and pairs with EaseBackOut for its
 * reverse.
 */
#include "engine/scene/EaseBackIn.h"

#include "engine/scene/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action)
{
    return createAround<EaseBackIn>(action);
}

void EaseBackIn::update(float time)
{
    // The bracket is negative while time is below kOvershoot / kOvershoot1, which makes the dip.
    m_inner->update(time * time * (kOvershoot1 * time - kOvershoot));
}

ActionEase* EaseBackIn::reverse() const
{
    return m_inner ? EaseBackOut::create(dynamic_cast<ActionInterval*>(m_inner->reverse())) : nullptr;
}

EaseBackIn* EaseBackIn::clone() const
{
    return m_inner ? create(m_inner->clone()) : nullptr;
}

}  // namespace engine
