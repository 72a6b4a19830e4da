#include "engine/scene/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target)
        m_fromOpacity = target->getOpacity();
}

void FadeTo::update(float time)
{
    if (!m_target)
        return;
    const float opacity = float(m_fromOpacity) + (float(m_toOpacity) - float(m_fromOpacity)) * time;
    // Clamped before the truncation: an ease that overshoots must not wrap
    // a fade-in round to a near-transparent value.
    m_target->setOpacity(uint8_t(std::clamp(opacity, 0.0f, 255.0f)));
}

FadeTo* FadeTo::clone() const
{
    return create(m_duration, m_toOpacity);
}

}  // namespace engine
