#include "Classes/Actions/ExScaleKLine.h"

#include "Classes/Actions/KLineScaleTween.h"

ExScaleKLine* ExScaleKLine::create(KLineScaleTween* tween, const Callback& callback)
{
    if (!tween || !callback)
        return nullptr;
    auto* action = new ExScaleKLine();
    action->initWithDuration(tween->duration, 1);
    action->m_tween = tween;
    action->m_callback = callback;
    action->autorelease();
    return action;
}

void ExScaleKLine::update(float time)
{
    if (!m_target)
        return;
    m_tween->update(time);
    m_callback(m_tween);
}
