#include "Classes/Actions/EXDelayCall.h"

#include "engine/core/ChangeMark.h"
#include "engine/scene/Node.h"

EXDelayCall::~EXDelayCall()
{
    if (m_receiver)
        m_receiver->release();
}

void EXDelayCall::stop()
{
    // Both are forgotten before the call, which may stop or rerun actions:
    // the call is made at most once.
    Call call = std::move(m_call);
    m_call = nullptr;
    engine::Ref* receiver = m_receiver;
    m_receiver = nullptr;

    engine::Ref* callee = receiver ? receiver : m_target;
    if (callee && call) {
        engine::ChangeMark::mark();
        call(callee);
    }
    if (receiver)
        receiver->release();
    ActionInterval::stop();
}
