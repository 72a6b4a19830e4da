#pragma once

#include "engine/scene/ReversibleFade.h"

namespace engine {

// Fades its node out, to transparent, or back to the opacity the node had when the
// action it reverses started.
class FadeOut : public ReversibleFade {
public:
    static FadeOut* create(float duration);

    FadeTo* reverse() const override;
    FadeOut* clone() const override { return create(m_duration); }

protected:
    FadeOut() : ReversibleFade(0) {}
};

}  // namespace engine
