/*
 * Passes state straight to GL, so each call acts on the context current at that moment, whatever
 * view is given; the texture calls all end in bindTextureN.
 */
#include "engine/renderer/ViewGLState.h"

#include <GL/glew.h>

namespace engine {
namespace viewgl {

namespace {
constexpr unsigned int kManagedAttribs = 16;
}  // namespace

void enableVertexAttribs(GLView* /*view*/, unsigned int flags)
{
    for (unsigned int i = 0; i < kManagedAttribs; ++i) {
        // Clear bits are switched off too: flags 0x5 leaves arrays 0 and 2 on and the other
        // fourteen off.
        if (flags & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
}

void blendFunc(GLView* /*view*/, unsigned int source, unsigned int destination)
{
    // With these factors the source simply replaces the destination, as it does with blending off.
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
}

void bindTexture2D(unsigned int name)
{
    bindTexture2DN(0, name);
}

void bindTexture2DN(unsigned int unit, unsigned int name)
{
    bindTextureN(unit, name, GL_TEXTURE_2D);
}

void bindTextureN(unsigned int unit, unsigned int name, unsigned int target)
{
    // The unit stays active afterwards, so later texture calls act on it.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, name);
}

void useProgram(unsigned int program)
{
    glUseProgram(program);
}

void deleteProgram(unsigned int program)
{
    glDeleteProgram(program);
}

}  // namespace viewgl
}  // namespace engine
