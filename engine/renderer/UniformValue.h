#pragma once

#include <functional>

namespace engine {

class FrameRecord;
class GLProgram;
class Mat4;
struct Uniform;

// The value a program state holds for one user uniform: a plain value, a
// pointer to floats that are read at each apply, or a callback. Applying it
// goes through the program's value cache, so an unchanged value costs no GL
// call. A new record holds a plain value of all zero bytes.
class UniformValue {
public:
    using Callback = std::function<void(GLProgram*, Uniform*)>;

    UniformValue();
    UniformValue(Uniform* uniform, GLProgram* program);

    // Uploads the value by the uniform's GL type; the program must be
    // current. Combinations the type does not take do nothing.
    void apply();

    void setInt(int value);
    void setFloat(float value);
    void setVec2(float x, float y);
    void setVec3(float x, float y, float z);
    void setVec4(float x, float y, float z, float w);
    void setMat4(const Mat4& value);
    // For sampler uniforms: the texture is bound on the unit at each apply.
    void setTexture(unsigned int textureName, unsigned int textureUnit);
    // The floats are read at each apply and must outlive the state's use.
    void setFloatPointer(const float* pointer, unsigned int count);
    void setCallback(const Callback& callback);

    // The value as it would be applied now, for a frame's record (the
    // floats behind a pointer, a texture's version); false for a callback,
    // whose effect cannot be written down.
    bool describe(FrameRecord& record) const;

    // Whether it is the plain float value.
    bool holdsFloat(float value) const { return m_kind == Kind::VALUE && m_value.floatValue == value; }

    const Uniform* getUniform() const { return m_uniform; }
    void setUniform(Uniform* uniform) { m_uniform = uniform; }

private:
    enum class Kind {
        VALUE,
        POINTER,
        CALLBACK,
    };

    struct Texture {
        unsigned int name;
        unsigned int unit;
    };

    struct FloatPointer {
        const float* pointer;
        unsigned int count;
    };

    union Value {
        int intValue;
        float floatValue;
        float vectors[4];
        float matrix[16];
        Texture texture;
        FloatPointer floats;
    };

    Uniform* m_uniform = nullptr;
    GLProgram* m_program = nullptr;
    Kind m_kind = Kind::VALUE;
    Value m_value;
    Callback m_callback;
};

}  // namespace engine
