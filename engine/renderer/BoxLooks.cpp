/*
 * Keeps copies of drawn boxes in an off-screen 1024 x 1024 renderbuffer and blits them back when
 * the same look returns. paste answers from that store; keep, called after a box was drawn, counts
 * the look, finds it a place on a shelf and copies it in. m_kept maps a look to its corner in the
 * store, m_drawn counts looks not kept yet. The store is made on first need, and one failure turns
 * keeping off for good. The define must come before the GL headers, or glext.h declares no
 * prototypes.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/BoxLooks.h"

#include "engine/core/Log.h"
#include "engine/renderer/GLEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace engine {

namespace {

// The store's side in pixels (4 MB of colour), the largest box it keeps,
// and how many looks drawn once it remembers before it starts again.
constexpr int kStoreSide = 1024;
constexpr int kWidestBox = 512;
constexpr int kTallestBox = 256;
constexpr size_t kRememberedLooks = 4096;

}  // namespace

bool BoxLooks::fits(const PixelBox& box)
{
    return !box.empty() && box.x1 - box.x0 <= kWidestBox && box.y1 - box.y0 <= kTallestBox;
}

// Only the corner is stored, so the box must have the size it was kept with.
bool BoxLooks::paste(uint64_t look, const PixelBox& box)
{
    const auto found = m_kept.find(look);
    if (found == m_kept.end())
        return false;
    copy(false, found->second, box);
    return true;
}

void BoxLooks::keep(uint64_t look, const PixelBox& box)
{
    if (m_unusable || !fits(box) || m_kept.count(look) != 0)
        return;
    if (m_drawn.size() >= kRememberedLooks)
        m_drawn.clear();
    // The first drawing counts 1 and stops here; the second makes 2 and is kept.
    if (++m_drawn[look] < 2)
        return;
    Place where;
    if (!place(box, where))
        return;
    copy(true, where, box);
    m_kept[look] = where;
    m_drawn.erase(look);
}

bool BoxLooks::place(const PixelBox& box, Place& where)
{
    if (m_frameBuffer == 0 && !makeStore())
        return false;
    const int width = box.x1 - box.x0;
    const int height = box.y1 - box.y0;
    // At x 900 a box 200 wide would end at 1100, so a new shelf begins above the tallest box of
    // this one.
    if (m_shelfX + width > kStoreSide) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    // fits() limits boxes to 512 x 256, so an emptied store has room for any of them.
    if (m_shelfY + height > kStoreSide)
        forgetAll();
    where = {m_shelfX, m_shelfY};
    m_shelfX += width;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return true;
}

void BoxLooks::forgetAll()
{
    m_kept.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
}

bool BoxLooks::makeStore()
{
    if (m_unusable || !hasFrameBufferObjects()) {
        m_unusable = true;
        return false;
    }
    GLint framebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kStoreSide, kStoreSide);
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    if (!complete) {
        log("renderer: no store for boxes drawn before; they are drawn each time");
        glDeleteFramebuffers(1, &m_frameBuffer);
        glDeleteRenderbuffers(1, &m_colour);
        m_frameBuffer = m_colour = 0;
        m_unusable = true;
    }
    return complete;
}

void BoxLooks::copy(bool intoStore, const Place& where, const PixelBox& box)
{
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A scissor would clip the blit, leaving part of the box uncopied.
    glDisable(GL_SCISSOR_TEST);
    const int x1 = where.x + box.x1 - box.x0;
    const int y1 = where.y + box.y1 - box.y0;
    if (intoStore) {
        // The picture lies in the frame buffer bound for drawing, so that becomes the read side.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(draw));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frameBuffer);
        glBlitFramebuffer(box.x0, box.y0, box.x1, box.y1, where.x, where.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
        glBlitFramebuffer(where.x, where.y, x1, y1, box.x0, box.y0, box.x1, box.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

}  // namespace engine
