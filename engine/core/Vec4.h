#pragma once

namespace engine {

// Four floats: a homogeneous point or direction.
class Vec4 {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
};

}  // namespace engine
