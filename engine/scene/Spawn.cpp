/*
 * Runs two actions in parallel on one shared progress value. The shorter one is wrapped in a
 * Sequence with a delay at initialisation, so both children last as long as the spawn and update
 * can pass its progress on unchanged. Starting and stopping are handed to both children too.
 */
#include "engine/scene/Spawn.h"

#include "engine/core/Log.h"
#include "engine/scene/ActionFold.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    auto* spawn = new Spawn();
    return autoreleasedIf(spawn, spawn->initWithTwoActions(actionOne, actionTwo));
}

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions)
{
    return foldActions<Spawn>(actions);
}

Spawn::~Spawn()
{
    if (m_one)
        m_one->release();
    if (m_two)
        m_two->release();
}

bool Spawn::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    if (!actionOne || !actionTwo) {
        log("Spawn::initWithTwoActions error: action is nullptr!");
        return false;
    }
    const float durationOne = actionOne->getDuration();
    const float durationTwo = actionTwo->getDuration();
    initWithDuration(std::max(durationOne, durationTwo));

    // Durations of 3 and 1 turn the second action into a Sequence of 1 plus a delay of 2, so it is
    // finished at a third of the spawn's progress. Equal durations need no padding.
    if (durationOne > durationTwo)
        actionTwo = Sequence::createWithTwoActions(actionTwo, DelayTime::create(durationOne - durationTwo));
    else if (durationOne < durationTwo)
        actionOne = Sequence::createWithTwoActions(actionOne, DelayTime::create(durationTwo - durationOne));

    // Retained after the padding, so the reference goes to the wrapper where there is one; the
    // wrapper holds the original action.
    actionOne->retain();
    actionTwo->retain();
    m_one = actionOne;
    m_two = actionTwo;
    return true;
}

void Spawn::startWithTarget(Node* target)
{
    if (!target) {
        log("Spawn::startWithTarget error: target is nullptr!");
        return;
    }
    if (!m_one || !m_two) {
        log("Spawn::startWithTarget error: _one or _two is nullptr!");
        return;
    }
    ActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void Spawn::stop()
{
    if (m_one)
        m_one->stop();
    if (m_two)
        m_two->stop();
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    if (m_one)
        m_one->update(time);
    if (m_two)
        m_two->update(time);
}

Spawn* Spawn::reverse() const
{
    if (!m_one || !m_two)
        return nullptr;
    // A padded child reverses into delay first, action second, so the shorter action then runs at
    // the end and the two still finish together.
    return createWithTwoActions(m_one->reverse(), m_two->reverse());
}

Spawn* Spawn::clone() const
{
    if (!m_one || !m_two)
        return nullptr;
    return createWithTwoActions(m_one->clone(), m_two->clone());
}

}  // namespace engine
