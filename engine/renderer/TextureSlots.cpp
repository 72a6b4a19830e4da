#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/TextureSlots.h"

#include "engine/core/Mat4.h"
#include "engine/renderer/BatchOrder.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/UniformValue.h"

#include <GL/gl.h>

#include <algorithm>

namespace engine {

namespace {

// The picture program's colour effects and the values that leave a texel
// as it is.
const struct {
    const char* name;
    float neutral;
} kNeutralEffects[] = {{"u_hue", 0}, {"u_saturation", 1}, {"u_brightness", 1}, {"u_contrast", 0}};

}  // namespace

void TextureSlots::begin()
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    m_pictures = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP) : nullptr;
    m_text = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP) : nullptr;
    m_colour = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP) : nullptr;
    GLProgram* own = cache ? cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_SLOTS_NO_MVP) : nullptr;
    m_state = own ? GLProgramState::getOrCreateWithGLProgram(own) : nullptr;
    m_pictureState = nullptr;
    m_picturesPlain = -1;
}

bool TextureSlots::picturesPlain()
{
    if (m_picturesPlain < 0) {
        m_picturesPlain = std::all_of(std::begin(kNeutralEffects), std::end(kNeutralEffects), [this](const auto& e) {
            const UniformValue* value = m_pictureState->getUniformValue(e.name);
            return value == nullptr || value->holdsFloat(e.neutral);
        });
    }
    return m_picturesPlain == 1;
}

bool TextureSlots::takes(const TrianglesCommand& command, VertexSlot* slot, unsigned int* texture)
{
    GLProgramState* state = command.getGLProgramState();
    if (m_state == nullptr || state == nullptr || command.isSkipBatching() || command.getAlphaTextureID() != 0)
        return false;
    const BlendFunc blend = command.getBlendType();
    if (blend.dst != GL_ONE_MINUS_SRC_ALPHA || (blend.src != GL_ONE && blend.src != GL_SRC_ALPHA))
        return false;
    GLProgram* program = state->getGLProgram();
    if (program == m_pictures) {
        // The program's effects are one set of values for all its users.
        if (m_pictureState != state) {
            m_pictureState = state;
            m_picturesPlain = -1;
        }
        if (!picturesPlain())
            return false;
    } else if (program != m_text && program != m_colour) {
        return false;
    }
    *texture = program == m_colour ? 0 : command.getTextureID();
    slot->unit = 0;
    slot->alphaOnly = program == m_text ? 1 : 0;
    slot->straight = blend.src == GL_SRC_ALPHA ? 1 : 0;
    return true;
}

void TextureSlots::use(GLView* view, const BatchOrder& order, size_t run) const
{
    // Units the run leaves free hold no texture: a software driver builds a
    // variant of the program for each set of texture kinds it finds on the
    // units, and what an earlier call left there would only add to them.
    // Unit 0 last, so that it stays the active one, as elsewhere.
    for (size_t unit = order.textureLimit(); unit-- > 0;)
        GL::bindTexture2DN(unsigned(unit), unit < order.textureCount(run) ? order.texture(run, unit) : 0);
    GL::blendFunc(view, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_state->apply(view, Mat4::IDENTITY);
}

size_t TextureSlots::unitsOffered()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return std::min(size_t(std::max(units, 1)), BatchOrder::MAX_TEXTURES);
}

}  // namespace engine
