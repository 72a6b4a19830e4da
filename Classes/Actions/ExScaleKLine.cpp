/*
 * Drives a zoom record from an action: the duration comes from the record, and each update
 * advances the record before handing it to the callback.
 */
#include "Classes/Actions/ExScaleKLine.h"

#include "Classes/Actions/KLineScaleTween.h"
#include "engine/core/ChangeMark.h"

ExScaleKLine* ExScaleKLine::create(KLineScaleTween* tween, const Callback& callback)
{
    if (!tween || !callback)
        return nullptr;
    auto* action = new ExScaleKLine();
    // The scale of 1 has no effect, as update() never reaches the base's scaling.
    action->initWithDuration(tween->duration, 1);
    action->m_tween = tween;
    action->m_callback = callback;
    action->autorelease();
    return action;
}

void ExScaleKLine::update(float time)
{
    // What it changes is the node's own drawing data.
    engine::ChangeMark::mark();
    if (!m_target)
        return;
    m_tween->update(time);
    m_callback(m_tween);
}
