/*
 * Turns summed time into progress held within 0 to 1: 0.3 of 0.5 seconds gives 0.6.
 */
#include "installer/skin/BaseAction.h"

#include <algorithm>

void BaseAction::step(float dt)
{
    if (m_firstStep) {
        m_firstStep = false;
        m_elapsed = 0.f;
    } else {
        m_elapsed += dt;
    }
    const float t = m_duration > 0.f ? m_elapsed / m_duration : 1.f;
    update(std::max(0.f, std::min(1.f, t)));
}
