#pragma once

#include "engine/core/Log.h"
#include "engine/scene/ActionInterval.h"

#include <functional>

namespace engine {
class Node;
}

// The common part of the delayed member calls: the action waits for its
// duration, and its stop makes the call once. The manager stops an action
// only when it has finished, so a call removed before its end (by stopping
// the node's actions) is never made. The object called is the target node,
// or a receiver that the action keeps alive until the call.
class EXDelayCall : public engine::ActionInterval {
public:
    ~EXDelayCall() override;

    // Makes the call when its object is there, then forgets it.
    void stop() override;
    engine::ActionInterval* reverse() const override { return nullptr; }
    engine::ActionInterval* clone() const override { return nullptr; }
    // It only waits until its end, where the call comes.
    float restFrom(float elapsed) const override { return elapsed < m_duration ? m_duration - elapsed : 0; }

protected:
    // The call takes the object it is made on.
    using Call = std::function<void(engine::Ref* callee)>;

    EXDelayCall() = default;

    // The receiver, when given, is retained until the call is made or the
    // action goes.
    template <class Action>
    static Action* createWithCall(float duration, Call call, engine::Ref* receiver = nullptr)
    {
        auto* action = new Action();
        action->initWithDuration(duration);
        action->m_call = std::move(call);
        if (receiver)
            receiver->retain();
        action->m_receiver = receiver;
        action->autorelease();
        return action;
    }

    // The target as the member's class; null, with a log line, when the
    // action runs on a node of another class.
    template <class T>
    static T* targetAs(engine::Ref* callee)
    {
        auto* object = dynamic_cast<T*>(callee);
        if (!object)
            engine::log("EXDelayFunc: the node is not of the member's class, nothing is called");
        return object;
    }

private:
    Call m_call;
    engine::Ref* m_receiver = nullptr;
};
