/*
 * Wraps GL calls and keeps, in a map keyed by view pointer, a mirror of what each view's context
 * has enabled. enableVertexAttribs compares with the mirror to skip needless calls, while
 * blendFunc and blendResetToCache only ask whether it exists. The texture and program operations
 * go straight to the current context and never look at it.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/GLStateCache.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureVersions.h"

#include <GL/gl.h>

#include <map>

namespace engine {
namespace GL {

namespace {

constexpr unsigned int kManagedAttribArrays = 16;
// All bits set rather than 0, because 0 is GL's own name for no program.
constexpr GLuint kNoProgram = ~0u;

// What one view's context has switched on, as far as these operations set it.
struct GLCacheData {
    GLuint currentProgram = kNoProgram;
    unsigned int enabledAttributes = 0;
};

std::map<GLView*, GLCacheData>& stateCaches()
{
    static std::map<GLView*, GLCacheData> caches;
    return caches;
}

// Null when the view has no mirror. Map entries do not move, so the pointer holds until that
// view's entry is erased.
GLCacheData* stateCacheFor(GLView* view)
{
    auto found = stateCaches().find(view);
    return found == stateCaches().end() ? nullptr : &found->second;
}

}  // namespace

void createStateCacheForView(GLView* view)
{
    stateCaches().emplace(view, GLCacheData());
}

void removeStateCacheForView(GLView* view)
{
    getDirectorServices()->initMatrixStackForView(view);
    stateCaches().erase(view);
}

void invalidateProgram(GLView* view)
{
    if (GLCacheData* cache = stateCacheFor(view))
        cache->currentProgram = kNoProgram;
}

void enableVertexAttribs(GLView* view, unsigned int flags)
{
    GLCacheData* cache = stateCacheFor(view);
    if (!cache)
        return;
    for (unsigned int i = 0; i < kManagedAttribArrays; ++i) {
        const unsigned int bit = 1u << i;
        const bool enabled = (flags & bit) != 0;
        // Mirror 7 and flags 1: array 0 already matches and is skipped, arrays 1 and 2 are
        // disabled.
        if (enabled == ((cache->enabledAttributes & bit) != 0))
            continue;
        if (enabled)
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    cache->enabledAttributes = flags;
}

void blendFunc(GLView* view, unsigned int source, unsigned int destination)
{
    if (stateCacheFor(view))
        setBlending(view, source, destination);
}

void blendResetToCache(GLView* view)
{
    if (!stateCacheFor(view))
        return;
    glBlendEquation(GL_FUNC_ADD);
    setBlending(view, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void setBlending(GLView* view, unsigned int source, unsigned int destination)
{
    RenderState::StateBlock* state = RenderState::StateBlock::getDefaultForView(view);
    // Source times one plus destination times zero is just the source, so blending can be off. The
    // factors recorded earlier stay as they were.
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
        if (state)
            state->setBlend(false);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
    // GL is set even when the view has no default state to record it in.
    if (state) {
        state->setBlend(true);
        state->setBlendSrc(source);
        state->setBlendDst(destination);
    }
}

void bindTexture2D(unsigned int textureName)
{
    bindTexture2DN(0, textureName);
}

void bindTextureWithAlpha(Texture2D* texture)
{
    bindTexture2D(texture ? texture->getName() : 0);
    if (texture && texture->getAlphaTexture())
        bindTexture2DN(1, texture->getAlphaTextureName());
}

void bindTexture2DN(unsigned int textureUnit, unsigned int textureName)
{
    bindTextureN(textureUnit, textureName, GL_TEXTURE_2D);
}

void bindTextureN(unsigned int textureUnit, unsigned int textureName, unsigned int textureType)
{
    // The unit stays active afterwards: once bindTextureWithAlpha has bound an alpha texture, that
    // is unit 1.
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(textureType, textureName);
}

void deleteTexture(unsigned int textureName)
{
    glDeleteTextures(1, &textureName);
    // GL may give a deleted name to a new texture, so nothing kept under it may outlive the old
    // one.
    TextureVersions::forget(textureName);
}

void useProgram(unsigned int program)
{
    glUseProgram(program);
}

void deleteProgram(unsigned int program)
{
    glDeleteProgram(program);
}

}  // namespace GL
}  // namespace engine
