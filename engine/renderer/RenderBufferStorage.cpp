/*
 * Makes and deletes GL render buffers; the macro has to come before the GL header, which may
 * otherwise leave the render buffer functions undeclared.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/RenderBufferStorage.h"

#include <GL/gl.h>

namespace engine {
namespace experimental {

unsigned int createRenderBuffer(unsigned int internalFormat, unsigned int width, unsigned int height)
{
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    if (buffer == 0)
        return 0;
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, GLsizei(width), GLsizei(height));
    // The caller may have a render buffer of its own bound, so that name goes back.
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previous));
    return buffer;
}

void deleteRenderBuffer(unsigned int buffer)
{
    if (buffer != 0)
        glDeleteRenderbuffers(1, &buffer);
}

}  // namespace experimental
}  // namespace engine
