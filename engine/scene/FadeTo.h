#pragma once

#include "engine/scene/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades its node's opacity to a value, from the one it had at the start.
// A progress beyond 0..1 (an overshooting ease) clamps the opacity to 0..255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* reverse() const override { return nullptr; }
    FadeTo* clone() const override;

    uint8_t getFromOpacity() const { return m_fromOpacity; }

protected:
    FadeTo() = default;

    uint8_t m_toOpacity = 0;
    uint8_t m_fromOpacity = 0;
};

}  // namespace engine
