/*
 * Turns a squared length into a normalising multiplier, skipping the square root for exactly 1.
 */
#include "engine/core/MathTolerance.h"

#include <cmath>

namespace engine {

float normalizingFactor(float squaredLength)
{
    if (squaredLength == 1.0f)
        return 1.0f;
    float length = std::sqrt(squaredLength);
    if (length < kMathTolerance)
        return 1.0f;
    return 1.0f / length;
}

}  // namespace engine
