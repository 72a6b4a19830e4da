/*
 * Assembles each float's bits straight from the stepped state: low bits of 16384 give 3.0, thus 0.
 */
#include "engine/scene/ParticleRandom.h"

#include <cstring>

namespace engine {

float ParticleRandom::next()
{
    m_state = m_state * 134775813u + 1u;
    const uint32_t bits = 1073741824u + (m_state % 32768u) * 256u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 3.0f;
}

}  // namespace engine
