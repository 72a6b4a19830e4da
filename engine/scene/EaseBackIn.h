#pragma once

#include "engine/scene/ActionEase.h"

namespace engine {

// Back-in curve: the progress first dips slightly below 0, then runs to 1.
class EaseBackIn : public ActionEase {
public:
    // Null for a null action.
    static EaseBackIn* create(ActionInterval* action);

    void update(float time) override;
    // The opposite curve around the inner action's reverse.
    ActionEase* reverse() const override;
    // Null without an inner action.
    EaseBackIn* clone() const override;

private:
    friend class ActionEase;
    EaseBackIn() = default;
};

}  // namespace engine
