/*
 * Runs a Director against a real 64 by 64 window and checks the GL state it sets up and what a
 * frame leaves in the window. The fixture makes the context current before the director gets its
 * view, since taking the view already queries the driver and sets GL defaults. The macro must
 * stand before the first GL header, or the framebuffer functions called below would not be
 * declared.
 */
#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "EngineFixture.h"

#include "engine/core/Color4F.h"
#include "engine/core/Configuration.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"

#include <GL/gl.h>

#include <array>

namespace {

using namespace engine;
using Pixel = std::array<unsigned char, 4>;

// A Director whose main view stands for a real window, whose context is
// current.
class DirectorGLTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        ASSERT_NE(makeCurrentWindow(64, 64), nullptr);
        director = Director::getInstance();
        director->setOpenGLView(mainView);
        director->setWinSizeForView(mainView, 64, 64);
    }
    void TearDown() override
    {
        // The state cache and the default state block are registered under the view, so both
        // entries are removed before the window goes.
        GL::removeStateCacheForView(mainView);
        RenderState::StateBlock::removeDefaultForView(mainView);
        Director::destroyInstance();
        setCurrentGLView(nullptr);
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLWindowsTest::TearDown();
    }

    GLView* const mainView = fakeView(0);
    Director* director = nullptr;
};

TEST_F(DirectorGLTest, MainViewBringsTheGPUFactsAndTheGLDefaults)
{
    EXPECT_EQ(Configuration::getInstance()->getValue("gl.renderer").asString(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    // This blend pair suits colours already multiplied by their alpha.
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    RenderState::StateBlock* state = RenderState::StateBlock::getDefaultForView(mainView);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getBlendDst(), unsigned(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(DirectorGLTest, EveryFrameClearsTheMainWindowAndKeepsTheBinding)
{
    director->setClearColor(Color4F(0, 1, 0, 1));
    // The window is first painted red, so a green pixel at the end can only come from the
    // director's own clear.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    GLuint offscreen = 0;
    glGenFramebuffers(1, &offscreen);
    // With another framebuffer bound, drawScene has to switch to the window to clear it and then
    // bind this one again.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen);
    director->drawScene();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), GLint(offscreen));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &offscreen);
    Pixel pixel{};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (Pixel{0, 255, 0, 255}));
}

}  // namespace
