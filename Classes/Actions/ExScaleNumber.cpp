/*
 * Turns an action's progress into a number, kept as a start and a span: from 10 to 4 the span is
 * -6, and progress 0.5 hands over 7.
 */
#include "Classes/Actions/ExScaleNumber.h"

#include "engine/core/ChangeMark.h"
ExScaleNumber* ExScaleNumber::create(float duration, float from, float to, const Callback& callback)
{
    if (!callback)
        return nullptr;
    auto* action = new ExScaleNumber();
    action->initWithDuration(duration, 1);
    action->m_from = from;
    action->m_span = to - from;
    action->m_callback = callback;
    action->autorelease();
    return action;
}

void ExScaleNumber::update(float time)
{
    // What it changes is the node's own drawing data.
    engine::ChangeMark::mark();
    if (m_target)
        m_callback(m_from + m_span * time, time);
}
