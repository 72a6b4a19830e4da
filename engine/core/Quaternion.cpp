/*
 * Scales a quaternion to unit length and obtains one from a matrix through Mat4::getRotation.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/Mat4.h"

#include <cmath>

namespace engine {

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) { m.getRotation(dst); }

void Quaternion::normalize()
{
    const float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f)
        return;
    const float length = std::sqrt(n);
    // Dividing zero components by a zero length would give NaN.
    if (length < 0.000001f)
        return;
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

}  // namespace engine
