/*
 * Starts as a bare interval action, past ScaleTo's own start, and clones into a ScaleTo.
 */
#include "Classes/Actions/ExScaleTween.h"

void ExScaleTween::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
}

engine::ScaleTo* ExScaleTween::clone() const
{
    return engine::ScaleTo::create(m_duration, 1);
}
