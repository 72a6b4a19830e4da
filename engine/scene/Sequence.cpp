/*
 * Plays two actions within a single progress range from 0 to 1, divided at m_split. Starting a run
 * computes the split and clears m_last; update then translates overall progress into the progress
 * of one part and handles the change from one part to the other. stop ends just the part that was
 * updated last. Longer lists go through foldActions into nested pairs.
 */
#include "engine/scene/Sequence.h"

#include "engine/core/Log.h"
#include "engine/scene/ActionFold.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    auto* sequence = new Sequence();
    return autoreleasedIf(sequence, sequence->initWithTwoActions(actionOne, actionTwo));
}

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return foldActions<Sequence>(actions);
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : m_actions) {
        if (action)
            action->release();
    }
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    if (!actionOne || !actionTwo) {
        log("Sequence::initWithTwoActions error: action is nullptr!!");
        return false;
    }
    initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    actionOne->retain();
    actionTwo->retain();
    m_actions[0] = actionOne;
    m_actions[1] = actionTwo;
    return true;
}

void Sequence::startWithTarget(Node* target)
{
    if (!target) {
        log("Sequence::startWithTarget error: target is nullptr!");
        return;
    }
    if (!m_actions[0] || !m_actions[1]) {
        log("Sequence::startWithTarget error: _actions[0] or _actions[1] is nullptr!");
        return;
    }
    // Parts of 1 and 3 seconds give a split of 1 / 4 = 0.25. Without a real duration the division
    // is skipped and m_split stays 0, so the first update goes to the second part and runs the
    // first all at once.
    if (m_duration > kMinDuration)
        m_split = m_actions[0]->getDuration() / m_duration;
    ActionInterval::startWithTarget(target);
    m_last = -1;
}

void Sequence::stop()
{
    if (m_last != -1 && m_actions[m_last])
        m_actions[m_last]->stop();
    ActionInterval::stop();
}

float Sequence::restFrom(float elapsed) const
{
    const float first = m_actions[0]->getDuration();
    // The rest may not reach past the end of the first part: if that lasts 2 and 1.5 have elapsed,
    // a part willing to rest for 5 gives 0.5.
    if (elapsed < first)
        return m_last == 0 ? std::min(m_actions[0]->restFrom(elapsed), first - elapsed) : 0;
    return m_last == 1 ? m_actions[1]->restFrom(elapsed - first) : 0;
}

void Sequence::update(float time)
{
    int found;
    float newTime;
    if (time < m_split) {
        found = 0;
        newTime = m_split != 0 ? time / m_split : 1;
    } else {
        found = 1;
        // With a split of 0.25, time 0.625 becomes 0.375 / 0.75 = 0.5 of the second part. A split
        // of 1 would divide by zero, so the second part is simply finished.
        newTime = m_split == 1 ? 1 : (time - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first part was jumped over: it still runs, all at once.
            m_actions[0]->startWithTarget(m_target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    } else if (m_last == 1) {
        // Time ran backwards.
        m_actions[1]->update(0);
        m_actions[1]->stop();
    }

    // A part that is already done is not updated again.
    if (found == m_last && m_actions[found]->isDone())
        return;
    if (found != m_last)
        m_actions[found]->startWithTarget(m_target);
    m_actions[found]->update(newTime);
    m_last = found;
}

Sequence* Sequence::reverse() const
{
    if (!m_actions[0] || !m_actions[1])
        return nullptr;
    // The order is swapped as well as the parts; if either part has no reverse, the result is
    // null.
    return createWithTwoActions(m_actions[1]->reverse(), m_actions[0]->reverse());
}

Sequence* Sequence::clone() const
{
    if (!m_actions[0] || !m_actions[1])
        return nullptr;
    return createWithTwoActions(m_actions[0]->clone(), m_actions[1]->clone());
}

}  // namespace engine
