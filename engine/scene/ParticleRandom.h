#pragma once

#include <cstdint>

namespace engine {

// The particle system's random steps: a 32-bit linear congruential state,
// seeded once per emission step, whose every draw gives a float in [-1, 1).
class ParticleRandom {
public:
    void seed(uint32_t seed) { m_state = seed; }
    // state = state x 134775813 + 1; the low 15 bits of the state become
    // the mantissa of a float in [2, 4), less 3.
    float next();

private:
    uint32_t m_state = 0;
};

}  // namespace engine
