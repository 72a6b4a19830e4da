/*
 * Keeps the values for a program's user uniforms and attributes and sends them to GL before a
 * draw. init copies the program's records into maps, setters change the entries, and apply makes
 * the program current and uploads everything. Methods that read the maps or the attribute mask
 * first call updateUniformsAndAttributes, which does work only while m_valuesDirty is set.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program)
{
    return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramNameForTexture(const std::string& name, Texture2D* texture)
{
    // Three names have a two-texture form; other names fall through unchanged. The gray scale
    // program maps to the NO_MVP variant because its own vertex shader is also the one without
    // MVP.
    if (texture && texture->getAlphaTexture()) {
        if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR)
            return getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR);
        if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)
            return getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP);
        if (name == GLProgram::SHADER_NAME_UI_GRAY_SCALE)
            return getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY_NO_MVP);
    }
    return getOrCreateWithGLProgramName(name);
}

GLProgramState::~GLProgramState()
{
    // Null when init never ran.
    if (m_program)
        m_program->release();
}

bool GLProgramState::init(GLProgram* program)
{
    m_program = program;
    m_program->retain();
    // Values are keyed by uniform location, with a second map from name to location. m_valuesDirty
    // stays true, so the attribute mask is computed on first use.
    for (auto& entry : program->getVertexAttribs())
        m_attributes.emplace(entry.first, VertexAttribValue(program->getVertexAttrib(entry.first)));
    for (auto& entry : program->getUniforms()) {
        Uniform* uniform = program->getUniform(entry.first);
        m_uniforms.emplace(uniform->location, UniformValue(uniform, program));
        m_uniformsByName[entry.first] = uniform->location;
    }
    return true;
}

void GLProgramState::updateUniformsAndAttributes()
{
    if (!m_valuesDirty)
        return;
    for (auto& entry : m_uniformsByName) {
        auto value = m_uniforms.find(entry.second);
        // Hands over the program's present record, which is null when the name is no longer among
        // its uniforms.
        if (value != m_uniforms.end())
            value->second.setUniform(m_program->getUniform(entry.first));
    }
    m_vertexAttribsFlags = 0;
    for (auto& entry : m_attributes) {
        VertexAttrib* attribute = m_program->getVertexAttrib(entry.first);
        entry.second.setAttribute(attribute);
        // One bit per attribute location: position (0) and normal (6) enabled give 1 + 64 = 0x41.
        if (attribute && entry.second.isEnabled())
            m_vertexAttribsFlags |= 1u << attribute->index;
    }
    m_valuesDirty = false;
}

void GLProgramState::apply(GLView* view, const Mat4& modelView)
{
    // The program must be current before user uniforms are uploaded, so this step comes first.
    applyGLProgram(view, modelView);
    applyAttributes(view, true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(GLView* view, const Mat4& modelView)
{
    updateUniformsAndAttributes();
    m_program->use();
    m_program->setUniformsForBuiltins(view, modelView);
}

void GLProgramState::applyAttributes(GLView* view, bool applyFlags)
{
    updateUniformsAndAttributes();
    // Returns before touching GL, so the view's attribute arrays stay as the previous draw left
    // them.
    if (m_vertexAttribsFlags == 0)
        return;
    if (applyFlags)
        GL::enableVertexAttribs(view, m_vertexAttribsFlags);
    for (auto& entry : m_attributes)
        entry.second.apply();
}

// Does not make the program current itself; applyGLProgram has to come before it.
void GLProgramState::applyUniforms()
{
    updateUniformsAndAttributes();
    for (auto& entry : m_uniforms) {
        // A uniform the rebuilt program no longer has is left out.
        if (entry.second.getUniform())
            entry.second.apply();
    }
}

void GLProgramState::describe(FrameRecord& record)
{
    updateUniformsAndAttributes();
    m_program->describe(record);
    // Attributes come from client memory of a size the state does not know.
    if (m_vertexAttribsFlags != 0)
        record.markIncomparable();
    for (const auto& entry : m_uniforms) {
        // A uniform without a record is skipped and does not spoil the comparison, matching what
        // applyUniforms uploads.
        if (entry.second.getUniform() && !entry.second.describe(record))
            record.markIncomparable();
    }
}

// The result points into the state's own map, so it must not be used after the state is gone.
UniformValue* GLProgramState::getUniformValue(const std::string& name)
{
    updateUniformsAndAttributes();
    auto location = m_uniformsByName.find(name);
    if (location == m_uniformsByName.end())
        return nullptr;
    auto value = m_uniforms.find(location->second);
    return value == m_uniforms.end() ? nullptr : &value->second;
}

VertexAttribValue* GLProgramState::getVertexAttribValue(const std::string& name)
{
    updateUniformsAndAttributes();
    auto found = m_attributes.find(name);
    return found == m_attributes.end() ? nullptr : &found->second;
}

void GLProgramState::setUniformFloat(const std::string& name, float value)
{
    // The dirty flag stays as it is, since a uniform value does not affect the attribute mask.
    if (UniformValue* uniform = getUniformValue(name))
        uniform->setFloat(value);
}

// No byte count is passed, so the memory behind the pointer has to stay valid until the draw is
// done.
void GLProgramState::setVertexAttribPointer(const std::string& name, int size, unsigned int type, bool normalized,
                                           int stride, const void* pointer)
{
    // This lookup may refresh the state and clear the dirty flag, so the flag is set only
    // afterwards.
    if (VertexAttribValue* attribute = getVertexAttribValue(name)) {
        attribute->setPointer(size, type, normalized, stride, pointer);
        // The attribute mask is rebuilt at the next apply.
        m_valuesDirty = true;
    }
}

unsigned int GLProgramState::getVertexAttribsFlags()
{
    // Brings in pointers set since the last apply before the mask is read.
    updateUniformsAndAttributes();
    return m_vertexAttribsFlags;
}

}  // namespace engine
