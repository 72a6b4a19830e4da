/*
 * Tolerant comparison, length, distance and normalizing for plane vectors; normalizing scales both
 * components by one factor taken from the squared length.
 */
#include "engine/core/Vec2.h"

#include "engine/core/MathTolerance.h"

#include <cfloat>
#include <cmath>

namespace engine {

bool Vec2::equals(const Vec2& v) const
{
    // The tolerance is absolute, so from 2 upward, where neighbouring floats lie at least
    // FLT_EPSILON apart, only equal values pass.
    return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON;
}

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distance(const Vec2& v) const
{
    float dx = v.x - x;
    float dy = v.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

void Vec2::normalize() { scale(normalizingFactor(x * x + y * y)); }

Vec2 Vec2::getNormalized() const
{
    Vec2 v(*this);
    v.normalize();
    return v;
}

}  // namespace engine
