/*
 * Eases an inner action with a cubic that runs past its end, and pairs with EaseBackIn for its
 * reverse.
 */
#include "engine/scene/EaseBackOut.h"

#include "engine/scene/EaseBackIn.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    return createAround<EaseBackOut>(action);
}

void EaseBackOut::update(float time)
{
    // u runs from -1 to 0, so at time 1 the product vanishes and the progress is exactly 1.
    const float u = time - 1;
    m_inner->update(u * u * (kOvershoot1 * u + kOvershoot) + 1);
}

ActionEase* EaseBackOut::reverse() const
{
    return m_inner ? EaseBackIn::create(dynamic_cast<ActionInterval*>(m_inner->reverse())) : nullptr;
}

EaseBackOut* EaseBackOut::clone() const
{
    return m_inner ? create(m_inner->clone()) : nullptr;
}

}  // namespace engine
