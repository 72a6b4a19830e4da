/*
 * Picks the end opacity afresh at each start, since the fade to be undone knows its starting
 * opacity only once it has started.
 */
#include "engine/scene/ReversibleFade.h"

namespace engine {

ReversibleFade::~ReversibleFade()
{
    if (m_reverseAction)
        m_reverseAction->release();
}

void ReversibleFade::setReverseAction(FadeTo* action) { replaceRetained(m_reverseAction, action); }

void ReversibleFade::startWithTarget(Node* target)
{
    m_toOpacity = m_reverseAction ? m_reverseAction->getFromOpacity() : m_fixedOpacity;
    FadeTo::startWithTarget(target);
}

}  // namespace engine
