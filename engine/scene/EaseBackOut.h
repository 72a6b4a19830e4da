#pragma once

#include "engine/scene/ActionEase.h"

namespace engine {

// Back-out curve: the progress overshoots slightly above 1 before it settles at 1.
class EaseBackOut : public ActionEase {
public:
    // Null for a null action.
    static EaseBackOut* create(ActionInterval* action);

    void update(float time) override;
    // The opposite curve around the inner action's reverse.
    ActionEase* reverse() const override;
    // Null without an inner action.
    EaseBackOut* clone() const override;

private:
    friend class ActionEase;
    EaseBackOut() = default;
};

}  // namespace engine
