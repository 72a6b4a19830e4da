#pragma once

#include "engine/scene/FadeTo.h"

namespace engine {

// Fades its node in, to full opacity, or back to the opacity the node had when the
// action it reverses started.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    ~FadeIn() override;

    // The fade this one undoes, retained; its start opacity becomes this
    // one's end.
    void setReverseAction(FadeTo* action);

    void startWithTarget(Node* target) override;
    FadeTo* reverse() const override;
    FadeIn* clone() const override { return create(m_duration); }

protected:
    FadeIn() = default;

    FadeTo* m_reverseAction = nullptr;
};

}  // namespace engine
