/*
 * Checks against GL itself how a view's frame buffers are made, given their targets, cleared and
 * destroyed. Each case makes a window current, gets frame buffers from the static creators, and
 * then reads back pixels, depth, stencil or attachments from the window or from an object bound by
 * name. What the creators return belongs to the autorelease pool, so a case that needs an object
 * beyond a clearing of the pool has to retain it. The macro stands before the includes because the
 * GL extension header declares its function prototypes just when it is defined.
 */
#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "support/FakeGLView.h"
#include "support/GLContextObjects.h"
#include "support/OffscreenTarget.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/RenderTarget.h"
#include "engine/renderer/RenderTargetDepthStencil.h"
#include "engine/renderer/RenderTargetRenderBuffer.h"
#include "engine/renderer/Texture2D.h"

#include <GL/gl.h>

#include <array>

namespace {

using engine::Color4F;
using engine::experimental::FrameBuffer;
using engine::experimental::RenderTarget;
using engine::experimental::RenderTargetDepthStencil;
using engine::experimental::RenderTargetRenderBuffer;
using RgbaBytes = std::array<unsigned char, 4>;

// Reads from the frame buffer bound at the moment, so the binding made before a check decides
// whether it looks at the window or at an object.
RgbaBytes pixelAt(int x, int y)
{
    RgbaBytes pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

GLuint boundFrameBuffer()
{
    return GLuint(glInteger(GL_FRAMEBUFFER_BINDING));
}

// Goes straight to GL and leaves its clear colour set there, so a FrameBuffer cleared afterwards
// has to bring its own colour to pass.
void clearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

class FrameBufferTest : public GLWindowsTest {
protected:
    void TearDown() override
    {
        // The references held here go first, then the pool's, so that the objects die while the
        // context is still current; the base class goes last.
        for (FrameBuffer* frameBuffer : held)
            frameBuffer->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        // A render target's texture takes up the texture program in this
        // case's context.
        dropGLContextObjects();
        GLWindowsTest::TearDown();
    }

    // The view's default frame buffer, held as a window holds it.
    FrameBuffer* holdDefault(engine::GLView* glView)
    {
        // The pool alone keeps a new one alive, so it is retained, and noted in held once for each
        // retain so that TearDown releases it as often.
        FrameBuffer* frameBuffer = FrameBuffer::getOrCreateDefaultFBO(glView);
        frameBuffer->retain();
        held.push_back(frameBuffer);
        return frameBuffer;
    }

    std::vector<FrameBuffer*> held;
};

TEST_F(FrameBufferTest, OneDefaultFrameBufferPerView)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(nullptr), nullptr);
    FrameBuffer* first = holdDefault(fakeView(0));
    EXPECT_TRUE(first->isDefaultFBO());
    EXPECT_EQ(first->getFBO(), 0u);
    EXPECT_EQ(first->getClearColor(), Color4F(0, 0, 0, 1));
    EXPECT_EQ(first->getClearDepth(), 1.0f);
    EXPECT_EQ(first->getClearStencil(), 0);
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(fakeView(0)), first);
    EXPECT_NE(holdDefault(fakeView(1)), first);
}

TEST_F(FrameBufferTest, ClearingAllReachesTheWindowAndRestoresTheBinding)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    FrameBuffer* window = holdDefault(fakeView(0));
    window->setClearColor(Color4F(0, 1, 0, 1));
    // The window starts red while its frame buffer's clear colour is green, so green found at the
    // end can come from clearAllFBOs alone.
    clearTo(1, 0, 0);

    OffscreenTarget offscreen;
    clearTo(0, 0, 1);
    FrameBuffer::clearAllFBOs(fakeView(0));
    // The offscreen object was bound before the call and must be bound again after it, still blue,
    // as it is not one of the view's frame buffers.
    EXPECT_EQ(boundFrameBuffer(), offscreen.frameBuffer);
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{0, 0, 255, 255}));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(pixelAt(10, 10), (RgbaBytes{0, 255, 0, 255}));

    // A view without frame buffers clears nothing.
    clearTo(1, 0, 0);
    FrameBuffer::clearAllFBOs(fakeView(1));
    EXPECT_EQ(pixelAt(10, 10), (RgbaBytes{255, 0, 0, 255}));
}

TEST_F(FrameBufferTest, DepthAndStencilAreClearedToTheirValues)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    FrameBuffer* window = holdDefault(fakeView(0));
    window->setClearDepth(0.5f);
    window->setClearStencil(7);
    // Both buffers are first filled with other values than the frame buffer's, so 0.5 and 7 cannot
    // be there already.
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    FrameBuffer::clearAllFBOs(fakeView(0));
    float depth = 0;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // Depth passes through the buffer's limited precision and is compared with a tolerance; the
    // stencil value is an integer and must match exactly.
    EXPECT_NEAR(depth, 0.5f, 1e-4);
    GLint stencil = 0;
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_EQ(stencil, 7);
}

TEST_F(FrameBufferTest, DefaultMadeWhileAnObjectIsBoundStandsForIt)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    OffscreenTarget offscreen;
    // The default frame buffer takes the name bound when it is made, so the target has to be bound
    // before this line.
    FrameBuffer* frameBuffer = holdDefault(fakeView(0));
    EXPECT_EQ(frameBuffer->getFBO(), offscreen.frameBuffer);
    frameBuffer->setClearColor(Color4F(1, 1, 0, 1));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clearTo(0, 0, 1);
    FrameBuffer::clearAllFBOs(fakeView(0));
    EXPECT_EQ(boundFrameBuffer(), 0u);
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{0, 0, 255, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.frameBuffer);
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{255, 255, 0, 255}));
}

TEST_F(FrameBufferTest, DestroyedFrameBufferLeavesItsView)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    // Taken without holdDefault, as a retained one would survive the clearing of the pool.
    FrameBuffer* first = FrameBuffer::getOrCreateDefaultFBO(fakeView(0));
    first->setClearColor(Color4F(0, 1, 0, 1));
    // Nobody holds it: the frame's end frees it.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    clearTo(1, 0, 0);
    FrameBuffer::clearAllFBOs(fakeView(0));
    // Red stays because the view no longer lists the frame buffer; had it been left there, the
    // clear would reach a destroyed object.
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{255, 0, 0, 255}));

    FrameBuffer* second = holdDefault(fakeView(0));
    EXPECT_EQ(second->getClearColor(), Color4F(0, 0, 0, 1));
    FrameBuffer::clearAllFBOs(fakeView(0));
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{0, 0, 0, 255}));
}

// Asks the bound frame buffer for the name of the texture or render buffer at that attachment. It
// needs an object bound, not the window; if GL refuses the query, name keeps its 0.
GLuint attachedName(GLenum attachment)
{
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return GLuint(name);
}

TEST_F(FrameBufferTest, AFrameBufferOfItsOwnIsClearedIntoItsTargets)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    EXPECT_EQ(FrameBuffer::create(nullptr, 8, 8), nullptr);
    EXPECT_EQ(FrameBuffer::create(fakeView(0), 0, 8), nullptr);
    FrameBuffer* frameBuffer = FrameBuffer::create(fakeView(0), 8, 8);
    ASSERT_NE(frameBuffer, nullptr);
    EXPECT_FALSE(frameBuffer->isDefaultFBO());
    EXPECT_NE(frameBuffer->getFBO(), 0u);
    EXPECT_EQ(frameBuffer->getWidth(), 8u);
    ASSERT_TRUE(frameBuffer->attachRenderTarget(RenderTargetRenderBuffer::create(8, 8)));
    ASSERT_TRUE(frameBuffer->attachDepthStencilTarget(RenderTargetDepthStencil::create(8, 8)));
    frameBuffer->setClearColor(Color4F(1, 0, 1, 1));
    frameBuffer->setClearDepth(0.25f);
    frameBuffer->setClearStencil(5);

    clearTo(0, 1, 0);
    frameBuffer->clearFBO();
    // clearFBO binds the object for its work and puts the old binding back, so the window is bound
    // here and still green.
    EXPECT_EQ(boundFrameBuffer(), 0u);
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{0, 255, 0, 255}));

    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->getFBO());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0), frameBuffer->getRenderTarget()->getBuffer());
    EXPECT_EQ(attachedName(GL_DEPTH_ATTACHMENT), frameBuffer->getDepthStencilTarget()->getBuffer());
    EXPECT_EQ(attachedName(GL_STENCIL_ATTACHMENT), frameBuffer->getDepthStencilTarget()->getBuffer());
    EXPECT_EQ(pixelAt(4, 4), (RgbaBytes{255, 0, 255, 255}));
    float depth = 0;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-4);
    GLint stencil = 0;
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_EQ(stencil, 5);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(FrameBufferTest, AChangedTargetIsAttachedAtTheNextBindingOnly)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    FrameBuffer* frameBuffer = FrameBuffer::create(fakeView(0), 4, 4);
    ASSERT_NE(frameBuffer, nullptr);
    RenderTarget* first = RenderTarget::create(4, 4);
    ASSERT_NE(first, nullptr);
    // Attaching notes the target; GL hears of it when applyFBO binds the frame buffer.
    frameBuffer->attachRenderTarget(first);
    frameBuffer->applyFBO();
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0), first->getTexture()->getName());
    frameBuffer->restoreFBO();

    RenderTarget* second = RenderTarget::create(4, 4);
    frameBuffer->attachRenderTarget(second);
    // Bound through GL directly, which skips the pending change, so the first texture is still
    // attached. clearFBO below binds through the class and attaches the second.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->getFBO());
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0), first->getTexture()->getName());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameBuffer->setClearColor(Color4F(0, 0, 1, 1));
    frameBuffer->clearFBO();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->getFBO());
    EXPECT_EQ(attachedName(GL_COLOR_ATTACHMENT0), second->getTexture()->getName());
    // What was cleared is in the texture.
    EXPECT_EQ(pixelAt(1, 1), (RgbaBytes{0, 0, 255, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(FrameBufferTest, TargetsGoOnlyWhereTheyFit)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    FrameBuffer* window = holdDefault(fakeView(0));
    FrameBuffer* own = FrameBuffer::create(fakeView(0), 4, 4);
    RenderTargetRenderBuffer* colour = RenderTargetRenderBuffer::create(4, 4);
    RenderTargetDepthStencil* depthStencil = RenderTargetDepthStencil::create(4, 4);
    // A window's surface has its own buffers.
    EXPECT_FALSE(window->attachRenderTarget(colour));
    EXPECT_FALSE(window->attachDepthStencilTarget(depthStencil));
    EXPECT_EQ(window->getRenderTarget(), nullptr);
    // Each kind in its own place.
    EXPECT_FALSE(own->attachRenderTarget(depthStencil));
    EXPECT_FALSE(own->attachDepthStencilTarget(colour));
    EXPECT_FALSE(own->attachRenderTarget(nullptr));
    EXPECT_EQ(own->getRenderTarget(), nullptr);
    EXPECT_EQ(own->getDepthStencilTarget(), nullptr);
    // The default one is still the view's default while another is there.
    EXPECT_EQ(FrameBuffer::getOrCreateDefaultFBO(fakeView(0)), window);
}

TEST_F(FrameBufferTest, AFrameBufferOfItsOwnGivesUpWhatItHeldWhenItGoes)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    FrameBuffer* frameBuffer = FrameBuffer::create(fakeView(0), 4, 4);
    frameBuffer->retain();
    RenderTargetRenderBuffer* colour = RenderTargetRenderBuffer::create(4, 4);
    colour->retain();
    frameBuffer->attachRenderTarget(colour);
    frameBuffer->setClearColor(Color4F(1, 0, 0, 1));
    frameBuffer->clearFBO();  // bound once, the name is a frame buffer
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // One reference is the test's own, the other the frame buffer's; the pool's has just gone.
    EXPECT_EQ(colour->getReferenceCount(), 2u);
    const GLuint name = frameBuffer->getFBO();
    EXPECT_TRUE(glIsFramebuffer(name));

    // This was the last reference, so the frame buffer is destroyed, releases its target and
    // deletes its GL name.
    frameBuffer->release();
    EXPECT_EQ(colour->getReferenceCount(), 1u);
    EXPECT_FALSE(glIsFramebuffer(name));
    // No longer among the view's frame buffers.
    clearTo(0, 1, 0);
    FrameBuffer::clearAllFBOs(fakeView(0));
    EXPECT_EQ(pixelAt(2, 2), (RgbaBytes{0, 255, 0, 255}));
    colour->release();
}

}  // namespace
