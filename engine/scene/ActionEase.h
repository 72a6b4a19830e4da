#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Wraps an interval action and reshapes its progress curve; the inner
// action lasts as long as the ease.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    // False for a null action.
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ActionEase* reverse() const override { return nullptr; }
    ActionEase* clone() const override { return nullptr; }

    virtual ActionInterval* getInnerAction() const { return m_inner; }

protected:
    // The overshoot of the back curves, and one more.
    static constexpr float kOvershoot = 1.70158f;
    static constexpr float kOvershoot1 = 2.70158f;

    ActionEase() = default;

    // The new ease around the action, autoreleased; null when the action is
    // null.
    template <class Ease>
    static Ease* createAround(ActionInterval* action)
    {
        auto* ease = new Ease();
        return autoreleasedIf(ease, ease->initWithAction(action));
    }

    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
