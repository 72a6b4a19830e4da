/*
 * Lets a frame be drawn into an off-screen frame buffer and copied to the window in boxes. A
 * successful bind saves the current binding and leaves the picture bound until show or unbind puts
 * the old one back. Calling bind twice in between would save the picture's own name as the
 * previous binding.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/KeptFrame.h"

#include "engine/core/Log.h"
#include "engine/renderer/GLEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace engine {

void KeptFrame::release()
{
    if (m_frameBuffer)
        glDeleteFramebuffers(1, &m_frameBuffer);
    const GLuint buffers[] = {m_colour, m_depthStencil};
    // GL ignores zero names here, so one call serves even if only one buffer exists.
    if (m_colour || m_depthStencil)
        glDeleteRenderbuffers(2, buffers);
    m_frameBuffer = m_colour = m_depthStencil = 0;
    m_width = m_height = 0;
}

bool KeptFrame::bind(int width, int height)
{
    if (m_unusable || width <= 0 || height <= 0)
        return false;
    m_fresh = false;
    // Read before anything is bound, as the failure path below also restores it through unbind.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousBinding);
    if (m_frameBuffer == 0 || width != m_width || height != m_height) {
        // Asked only while there is no frame buffer; a change of size means one was already made.
        if (m_frameBuffer == 0 && !hasFrameBufferObjects()) {
            m_unusable = true;
            return false;
        }
        release();
        GLint previous = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
        GLuint buffers[2] = {0, 0};
        glGenRenderbuffers(2, buffers);
        m_colour = buffers[0];
        m_depthStencil = buffers[1];
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previous));
        glGenFramebuffers(1, &m_frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("renderer: no off-screen picture of %d x %d; frames are drawn whole", width, height);
            unbind();
            release();
            // Later calls then return at the top without touching GL.
            m_unusable = true;
            return false;
        }
        m_width = width;
        m_height = height;
        m_fresh = true;
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    return true;
}

void KeptFrame::show(const std::vector<PixelBox>& boxes)
{
    if (m_frameBuffer == 0)
        return;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A blit obeys the scissor test, which would cut boxes off; it is switched on again below if
    // it was on.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    for (const PixelBox& box : boxes) {
        // In an 800 x 600 picture, a box from (-10, 590) to (50, 620) becomes (0, 590) to (50,
        // 600), and PixelBox::everywhere() becomes the whole picture.
        const PixelBox part = box.clippedTo({0, 0, m_width, m_height});
        if (!part.empty())
            glBlitFramebuffer(part.x0, part.y0, part.x1, part.y1, part.x0, part.y0, part.x1, part.y1,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    unbind();
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

void KeptFrame::unbind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_previousBinding));
}

}  // namespace engine
