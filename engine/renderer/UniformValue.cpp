/*
 * Keeps one uniform's value in a union with a kind beside it, and later sends it to the program or
 * writes it into a frame record. The setters fill one member of the union, or the callback, and
 * set the kind; apply and describe branch first on that kind and then on the uniform's GL type.
 * Neither knows which setter ran, so the setter has to suit the uniform's type.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/UniformValue.h"

#include "engine/core/Mat4.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"

#include <GL/gl.h>

#include <cstring>

namespace engine {

UniformValue::UniformValue()
{
    // describe records the union as a whole, so bytes that no setter has written must still have a
    // defined value.
    std::memset(&m_value, 0, sizeof m_value);
}

UniformValue::UniformValue(Uniform* uniform, GLProgram* program) : UniformValue()
{
    m_uniform = uniform;
    m_program = program;
}

void UniformValue::apply()
{
    // A callback is served before m_uniform is read, since it takes over the whole upload; an
    // empty one does nothing.
    if (m_kind == Kind::CALLBACK) {
        if (m_callback)
            m_callback(m_program, m_uniform);
        return;
    }
    const int location = m_uniform->location;
    // The count is in elements of the uniform's type, not in floats; types other than these four
    // upload nothing from a pointer.
    if (m_kind == Kind::POINTER) {
        const float* pointer = m_value.floats.pointer;
        const unsigned int count = m_value.floats.count;
        switch (m_uniform->type) {
        case GL_FLOAT:
            m_program->setUniformLocationWith1fv(location, pointer, count);
            break;
        case GL_FLOAT_VEC2:
            m_program->setUniformLocationWith2fv(location, pointer, count);
            break;
        case GL_FLOAT_VEC3:
            m_program->setUniformLocationWith3fv(location, pointer, count);
            break;
        case GL_FLOAT_VEC4:
            m_program->setUniformLocationWith4fv(location, pointer, count);
            break;
        default:
            break;
        }
        return;
    }
    const float* v = m_value.vectors;
    // The type picks the union member to read, with no conversion: a GL_FLOAT uniform takes
    // floatValue even if setInt ran last.
    switch (m_uniform->type) {
    case GL_SAMPLER_2D:
        // A sampler uniform holds the number of a texture unit, not a texture name; the bind then
        // puts the texture on that same unit.
        m_program->setUniformLocationWith1i(location, int(m_value.texture.unit));
        GL::bindTexture2DN(m_value.texture.unit, m_value.texture.name);
        break;
    case GL_SAMPLER_CUBE:
        m_program->setUniformLocationWith1i(location, int(m_value.texture.unit));
        GL::bindTextureN(m_value.texture.unit, m_value.texture.name, GL_TEXTURE_CUBE_MAP);
        break;
    case GL_INT:
        m_program->setUniformLocationWith1i(location, m_value.intValue);
        break;
    case GL_FLOAT:
        m_program->setUniformLocationWith1f(location, m_value.floatValue);
        break;
    case GL_FLOAT_VEC2:
        m_program->setUniformLocationWith2f(location, v[0], v[1]);
        break;
    case GL_FLOAT_VEC3:
        m_program->setUniformLocationWith3f(location, v[0], v[1], v[2]);
        break;
    case GL_FLOAT_VEC4:
        m_program->setUniformLocationWith4f(location, v[0], v[1], v[2], v[3]);
        break;
    case GL_FLOAT_MAT4:
        m_program->setUniformLocationWithMatrix4fv(location, m_value.matrix, 1);
        break;
    default:
        break;
    }
}

bool UniformValue::describe(FrameRecord& record) const
{
    if (m_kind == Kind::CALLBACK)
        return false;
    record.add(m_uniform->location);
    if (m_kind == Kind::POINTER) {
        // Floats in one element: a GL_FLOAT_VEC3 with count 2 records 4 * 3 * 2 = 24 bytes, the
        // floats that apply would upload.
        const unsigned int components = m_uniform->type == GL_FLOAT_VEC2   ? 2
                                        : m_uniform->type == GL_FLOAT_VEC3 ? 3
                                        : m_uniform->type == GL_FLOAT_VEC4 ? 4
                                                                           : 1;
        record.add(m_value.floats.pointer, sizeof(float) * components * m_value.floats.count);
        return true;
    }
    record.add(m_value);
    if (m_uniform->type == GL_SAMPLER_2D || m_uniform->type == GL_SAMPLER_CUBE)
        record.addTexture(m_value.texture.name);
    return true;
}

void UniformValue::setInt(int value)
{
    m_value.intValue = value;
    m_kind = Kind::VALUE;
}

void UniformValue::setFloat(float value)
{
    m_value.floatValue = value;
    m_kind = Kind::VALUE;
}

void UniformValue::setVec2(float x, float y)
{
    // The unused components are written as 0, so nothing of an earlier value stays in these four
    // floats when describe records them.
    setVec4(x, y, 0, 0);
}

void UniformValue::setVec3(float x, float y, float z)
{
    setVec4(x, y, z, 0);
}

void UniformValue::setVec4(float x, float y, float z, float w)
{
    m_value.vectors[0] = x;
    m_value.vectors[1] = y;
    m_value.vectors[2] = z;
    m_value.vectors[3] = w;
    m_kind = Kind::VALUE;
}

void UniformValue::setMat4(const Mat4& value)
{
    std::memcpy(m_value.matrix, value.m, sizeof m_value.matrix);
    m_kind = Kind::VALUE;
}

void UniformValue::setTexture(unsigned int textureName, unsigned int textureUnit)
{
    m_value.texture = {textureName, textureUnit};
    m_kind = Kind::VALUE;
}

void UniformValue::setFloatPointer(const float* pointer, unsigned int count)
{
    m_value.floats = {pointer, count};
    m_kind = Kind::POINTER;
}

void UniformValue::setCallback(const Callback& callback)
{
    // The other setters leave m_callback in place; the kind alone decides whether it is called.
    m_callback = callback;
    m_kind = Kind::CALLBACK;
}

}  // namespace engine
