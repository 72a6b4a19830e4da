/*
 * Blends a position and a size between two given states and hands both to the callback in one
 * call, so the receiver can apply them together.
 */
#include "Classes/Actions/ExScaleWindows.h"

#include "engine/core/ChangeMark.h"
ExScaleWindows* ExScaleWindows::create(float duration, const engine::Vec2& positionFrom,
                                       const engine::Vec2& positionTo, const engine::Size& sizeFrom,
                                       const engine::Size& sizeTo, const Callback& callback)
{
    if (!callback)
        return nullptr;
    auto* action = new ExScaleWindows();
    // Only the duration matters; the scale of 1 is never applied, since update() replaces the
    // base's.
    action->initWithDuration(duration, 1);
    action->m_positionFrom = positionFrom;
    action->m_positionTo = positionTo;
    action->m_sizeFrom = sizeFrom;
    action->m_sizeTo = sizeTo;
    action->m_callback = callback;
    action->autorelease();
    return action;
}

void ExScaleWindows::update(float time)
{
    // What it changes is the node's own drawing data.
    engine::ChangeMark::mark();
    if (!m_target)
        return;
    // At progress 0.25 an x going from 100 to 300 is 150, and a width going from 400 to 200 is
    // 350.
    const engine::Vec2 position(m_positionFrom.x + (m_positionTo.x - m_positionFrom.x) * time,
                                m_positionFrom.y + (m_positionTo.y - m_positionFrom.y) * time);
    const engine::Size size(m_sizeFrom.width + (m_sizeTo.width - m_sizeFrom.width) * time,
                            m_sizeFrom.height + (m_sizeTo.height - m_sizeFrom.height) * time);
    m_callback(position, size);
}
