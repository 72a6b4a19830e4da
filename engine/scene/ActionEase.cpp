/*
 * Wraps one retained inner action that is started, stopped and updated along with the ease; here
 * the progress is passed on unchanged.
 */
#include "engine/scene/ActionEase.h"

#include "engine/core/Log.h"

namespace engine {

ActionEase::~ActionEase()
{
    if (m_inner)
        m_inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    initWithDuration(action->getDuration());
    // Retained before the old one is released, so passing the action already held does not free
    // it.
    action->retain();
    if (m_inner)
        m_inner->release();
    m_inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    if (!target || !m_inner) {
        log("ActionEase::startWithTarget error: target or _inner is nullptr!");
        return;
    }
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    if (m_inner)
        m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time)
{
    m_inner->update(time);
}

}  // namespace engine
