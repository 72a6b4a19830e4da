#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Plays an interval action over and over and never finishes. Time that
// overshoots the end of one pass is carried into the next. Its stop leaves
// the inner action as it is.
class RepeatForever : public ActionInterval {
public:
    // Null (with a log line) for a null action.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float secondsOfRest() const override { return m_innerAction->secondsOfRest(); }
    RepeatForever* reverse() const override;
    RepeatForever* clone() const override;

protected:
    RepeatForever() = default;

    ActionInterval* m_innerAction = nullptr;
};

}  // namespace engine
