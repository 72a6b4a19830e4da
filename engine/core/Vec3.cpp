/*
 * Normalizes a vector in place through one factor computed from its squared length.
 */
#include "engine/core/Vec3.h"

#include "engine/core/MathTolerance.h"

namespace engine {

void Vec3::normalize()
{
    float factor = normalizingFactor(x * x + y * y + z * z);
    x *= factor;
    y *= factor;
    z *= factor;
}

}  // namespace engine
