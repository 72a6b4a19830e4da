#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {

void Quaternion::normalize()
{
    const float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f)
        return;
    const float length = std::sqrt(n);
    if (length < 0.000001f)
        return;
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

}  // namespace engine
