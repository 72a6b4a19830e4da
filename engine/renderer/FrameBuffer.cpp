#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/FrameBuffer.h"

#include <GL/gl.h>

#include <map>
#include <set>

namespace engine {
namespace experimental {

namespace {

// The frame buffers of each view, by address. A frame buffer leaves its set
// when it is destroyed, and an empty set goes, so that a later view at the
// same address starts without any.
std::map<GLView*, std::set<FrameBuffer*>>& frameBuffersOfViews()
{
    static std::map<GLView*, std::set<FrameBuffer*>> sets;
    return sets;
}

GLuint currentBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return GLuint(binding);
}

}  // namespace

FrameBuffer* FrameBuffer::getOrCreateDefaultFBO(GLView* view)
{
    if (!view)
        return nullptr;
    std::set<FrameBuffer*>& frameBuffers = frameBuffersOfViews()[view];
    if (frameBuffers.empty()) {
        auto* frameBuffer = new FrameBuffer(view);
        frameBuffer->m_isDefault = true;
        frameBuffer->autorelease();
    }
    return *frameBuffers.begin();
}

void FrameBuffer::clearAllFBOs(GLView* view)
{
    auto found = frameBuffersOfViews().find(view);
    if (found == frameBuffersOfViews().end())
        return;
    for (FrameBuffer* frameBuffer : found->second)
        frameBuffer->clearFBO();
}

FrameBuffer::FrameBuffer(GLView* view) : m_fbo(currentBinding()), m_glView(view)
{
    frameBuffersOfViews()[view].insert(this);
}

FrameBuffer::~FrameBuffer()
{
    auto found = frameBuffersOfViews().find(m_glView);
    if (found == frameBuffersOfViews().end())
        return;
    found->second.erase(this);
    if (found->second.empty())
        frameBuffersOfViews().erase(found);
}

void FrameBuffer::applyFBO()
{
    m_previousFBO = currentBinding();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
}

void FrameBuffer::clearFBO()
{
    applyFBO();
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClearDepth(m_clearDepth);
    glClearStencil(m_clearStencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, m_previousFBO);
}

}  // namespace experimental
}  // namespace engine
