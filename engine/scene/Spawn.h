#pragma once

#include "engine/scene/ActionInterval.h"

#include <initializer_list>

namespace engine {

// Runs two actions side by side; the shorter one is padded with a delay so
// that both last as long as the spawn.
class Spawn : public ActionInterval {
public:
    // Null (with a log line) when either action is null.
    static Spawn* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    // Folds like Sequence::create: Spawn::create(a, b, c, nullptr) is
    // Spawn(Spawn(a, b), c).
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* action1, Rest... rest)
    {
        return createWithList({action1, static_cast<FiniteTimeAction*>(rest)...});
    }

    ~Spawn() override;

    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Spawn* reverse() const override;
    Spawn* clone() const override;

protected:
    Spawn() = default;

    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> actions);

    FiniteTimeAction* m_one = nullptr;
    FiniteTimeAction* m_two = nullptr;
};

}  // namespace engine
