#pragma once

#include "engine/scene/ReversibleFade.h"

namespace engine {

// Fades its node in, to full opacity, or back to the opacity the node had when the
// action it reverses started.
class FadeIn : public ReversibleFade {
public:
    static FadeIn* create(float duration);

    FadeTo* reverse() const override;
    FadeIn* clone() const override { return create(m_duration); }

protected:
    FadeIn() : ReversibleFade(255) {}
};

}  // namespace engine
