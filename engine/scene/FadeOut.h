#pragma once

#include "engine/scene/FadeTo.h"

namespace engine {

// Fades its node out, to transparent, or back to the opacity the node had when the
// action it reverses started.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    ~FadeOut() override;

    // The fade this one undoes, retained; its start opacity becomes this
    // one's end.
    void setReverseAction(FadeTo* action);

    void startWithTarget(Node* target) override;
    FadeTo* reverse() const override;
    FadeOut* clone() const override { return create(m_duration); }

protected:
    FadeOut() = default;

    FadeTo* m_reverseAction = nullptr;
};

}  // namespace engine
