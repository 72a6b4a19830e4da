#pragma once

#include "engine/scene/FadeTo.h"

#include <cstdint>

namespace engine {

// A fade to a fixed opacity or, as the reverse of another fade, back to the
// opacity the node had when that fade started.
class ReversibleFade : public FadeTo {
public:
    ~ReversibleFade() override;

    // The fade this one undoes, retained; its start opacity becomes this
    // one's end.
    void setReverseAction(FadeTo* action);

    void startWithTarget(Node* target) override;

protected:
    explicit ReversibleFade(uint8_t opacity) : m_fixedOpacity(opacity) {}

private:
    uint8_t m_fixedOpacity;
    FadeTo* m_reverseAction = nullptr;
};

}  // namespace engine
