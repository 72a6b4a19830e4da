#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Plays an action backwards: its progress runs from 1 to 0.
class ReverseTime : public ActionInterval {
public:
    // Null (with a log line) for a null action.
    static ReverseTime* create(FiniteTimeAction* action);

    ~ReverseTime() override;

    bool initWithAction(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // A clone of the action played backwards, instant ones included.
    FiniteTimeAction* reverse() const override;
    ReverseTime* clone() const override;

protected:
    ReverseTime() = default;

    FiniteTimeAction* m_other = nullptr;
};

}  // namespace engine
