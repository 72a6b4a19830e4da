#pragma once

#include "engine/scene/ActionInterval.h"

#include <initializer_list>

namespace engine {

// Runs two actions one after the other. Each part is started when the
// sequence's progress first reaches it and stopped when the progress leaves
// it; a part that a long frame jumps over is still started, finished and
// stopped, in order, so that its effect is never lost.
class Sequence : public ActionInterval {
public:
    // Null (with a log line) when either action is null.
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    // Sequence::create(a, b, c, nullptr) is Sequence(Sequence(a, b), c); the
    // list ends at its first null. A single action is paired with a filler
    // of no duration. Null when the first action is null.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* action1, Rest... rest)
    {
        return createWithList({action1, static_cast<FiniteTimeAction*>(rest)...});
    }

    ~Sequence() override;

    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The part at that point rests; a part not yet entered must be stepped.
    float restFrom(float elapsed) const override;
    Sequence* reverse() const override;
    Sequence* clone() const override;

protected:
    Sequence() = default;

    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> actions);

    FiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    // The fraction of the duration at which the first part ends.
    float m_split = 0;
    // The part updated last, -1 for none.
    int m_last = -1;
};

}  // namespace engine
