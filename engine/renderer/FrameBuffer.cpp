/*
 * Groups GL frame buffers by view, so that a window's draw step can clear them together or write
 * down what that clearing would do. The constructor enters a frame buffer in its view's set and
 * the destructor takes it out again. A clear runs through applyFBO, which notes the current
 * binding, binds and attaches changed targets, and ends with restoreFBO, which goes back to the
 * noted binding. The GL calls act on the current context, so the view's own has to be current.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/FrameBuffer.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/RenderTargetBase.h"
#include "engine/renderer/Texture2D.h"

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

// Asks GL instead of keeping a copy, so that bindings made by other code are seen too.
GLuint currentBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return GLuint(binding);
}

}  // namespace

// The set holds plain pointers without a reference: if nobody retains the new frame buffer, it
// goes at the autorelease, and a later request makes another one from whatever is bound then.
FrameBuffer* FrameBuffer::getOrCreateDefaultFBO(GLView* view)
{
    if (!view)
        return nullptr;
    // The view's set may also hold frame buffers made with create: the
    // default one is the one asked for.
    for (FrameBuffer* frameBuffer : frameBuffersOfViews()[view]) {
        if (frameBuffer->m_isDefault)
            return frameBuffer;
    }
    auto* frameBuffer = new FrameBuffer(view);
    frameBuffer->m_isDefault = true;
    frameBuffer->autorelease();
    return frameBuffer;
}

// Only the stored name changes, not the GL binding: the new surface counts from the next applyFBO
// on.
void FrameBuffer::setWindowSurface(GLView* view, unsigned int name)
{
    auto found = frameBuffersOfViews().find(view);
    if (found == frameBuffersOfViews().end())
        return;
    for (FrameBuffer* frameBuffer : found->second) {
        if (frameBuffer->m_isDefault)
            frameBuffer->m_fbo = name;
    }
}

FrameBuffer* FrameBuffer::create(GLView* view, unsigned int width, unsigned int height)
{
    if (!view || width == 0 || height == 0)
        return nullptr;
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0)
        return nullptr;
    // The constructor takes the name bound at this moment; the generated one replaces it at once,
    // so that the destructor deletes this frame buffer's own name and not one it found bound.
    auto* frameBuffer = new FrameBuffer(view);
    frameBuffer->m_fbo = name;
    frameBuffer->m_width = width;
    frameBuffer->m_height = height;
    frameBuffer->autorelease();
    return frameBuffer;
}

void FrameBuffer::clearAllFBOs(GLView* view)
{
    auto found = frameBuffersOfViews().find(view);
    if (found == frameBuffersOfViews().end())
        return;
    for (FrameBuffer* frameBuffer : found->second)
        frameBuffer->clearFBO();
}

// The name is written along with the clear values, so that a change of surface makes the records
// differ even when the values are equal.
void FrameBuffer::describeClears(GLView* view, FrameRecord& record)
{
    auto found = frameBuffersOfViews().find(view);
    if (found == frameBuffersOfViews().end())
        return;
    for (const FrameBuffer* frameBuffer : found->second) {
        record.add(frameBuffer->m_fbo);
        record.add(frameBuffer->m_clearColor);
        record.add(frameBuffer->m_clearDepth);
        record.add(frameBuffer->m_clearStencil);
    }
}

FrameBuffer::FrameBuffer(GLView* view) : m_fbo(currentBinding()), m_glView(view)
{
    frameBuffersOfViews()[view].insert(this);
}

FrameBuffer::~FrameBuffer()
{
    // A default frame buffer stands for a window's surface, which it never
    // owned.
    if (!m_isDefault) {
        if (m_renderTarget)
            m_renderTarget->release();
        if (m_depthStencilTarget)
            m_depthStencilTarget->release();
        if (m_fbo != 0)
            glDeleteFramebuffers(1, &m_fbo);
        m_fbo = 0;
    }
    auto found = frameBuffersOfViews().find(m_glView);
    if (found == frameBuffersOfViews().end())
        return;
    found->second.erase(this);
    if (found->second.empty())
        frameBuffersOfViews().erase(found);
}

bool FrameBuffer::attachRenderTarget(RenderTargetBase* target)
{
    if (m_isDefault || !target || target->getType() == RenderTargetBase::Type::DepthStencilBuffer)
        return false;
    replaceRetained(m_renderTarget, target);
    // Only marked here, because attaching needs this frame buffer to be bound; applyFBO does it at
    // the next binding.
    m_bindingDirty = true;
    return true;
}

bool FrameBuffer::attachDepthStencilTarget(RenderTargetBase* target)
{
    if (m_isDefault || !target || target->getType() != RenderTargetBase::Type::DepthStencilBuffer)
        return false;
    replaceRetained(m_depthStencilTarget, target);
    m_bindingDirty = true;
    return true;
}

void FrameBuffer::applyFBO()
{
    // Read before the bind below, or restoreFBO would bring back this frame buffer itself. There
    // is room for one binding, so a second applyFBO before restoreFBO loses the first.
    m_previousFBO = currentBinding();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    if (m_bindingDirty && !m_isDefault) {
        attachTargets();
        m_bindingDirty = false;
    }
    // An incomplete frame buffer is used all the same: GL draws nothing into
    // it.
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

// Works on whatever is bound to GL_FRAMEBUFFER, which is why applyFBO binds first. A missing
// target gives the name 0, which detaches what was attached at that point before.
void FrameBuffer::attachTargets()
{
    if (m_renderTarget && m_renderTarget->getType() == RenderTargetBase::Type::RenderTarget) {
        Texture2D* texture = m_renderTarget->getTexture();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture ? texture->getName() : 0,
                               0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_renderTarget ? m_renderTarget->getBuffer() : 0);
    }
    // One render buffer serves both depth and stencil, so it is attached at both points.
    const GLuint depthStencil = m_depthStencilTarget ? m_depthStencilTarget->getBuffer() : 0;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}

void FrameBuffer::restoreFBO()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_previousFBO);
}

// The clear values set here stay in GL's state; only the binding is brought back. glClear also
// obeys the scissor box and write masks in force, which are left as the caller set them.
void FrameBuffer::clearFBO()
{
    applyFBO();
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClearDepth(m_clearDepth);
    glClearStencil(m_clearStencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    restoreFBO();
}

}  // namespace experimental
}  // namespace engine
