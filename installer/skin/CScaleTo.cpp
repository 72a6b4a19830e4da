/*
 * Resizes a picture linearly over the action's time, then reports through the completion.
 */
#include "installer/skin/CScaleTo.h"

#include "installer/skin/CImageEx.h"

#include <utility>

// The deltas read the start and end members, so they must stay declared after them.
CScaleTo::CScaleTo(CImageEx* target, std::function<void()> completion, float duration, float width, float height)
    : BaseAction(target, duration)
    , m_endWidth(width)
    , m_endHeight(height)
    , m_startWidth(target != nullptr ? target->getWidth() : 0.f)
    , m_startHeight(target != nullptr ? target->getHeight() : 0.f)
    , m_deltaWidth(m_endWidth - m_startWidth)
    , m_deltaHeight(m_endHeight - m_startHeight)
    , m_completion(std::move(completion))
{
}

CScaleTo::~CScaleTo()
{
    if (m_completion)
        m_completion();
}

void CScaleTo::update(float t)
{
    // From 100 to 40 wide, t = 0.5 gives 70.
    if (m_target != nullptr)
        m_target->setSize(m_startWidth + m_deltaWidth * t, m_startHeight + m_deltaHeight * t);
}
