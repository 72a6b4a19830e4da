#define GL_GLEXT_PROTOTYPES
#include "DirectorGLFixture.h"
#include "support/QuadNode.h"
#include "support/TestApplication.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/Color4F.h"
#include "engine/core/Configuration.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

namespace {

using namespace engine;
using Pixel = std::array<unsigned char, 4>;

// A running scene of one white 32-point square at (16, 16) in a 64-point
// viewport; the square's texture, for the test to delete.
GLuint pushWhiteSquareScene(Director* director, GLView* view, QuadNode** square)
{
    const unsigned char white[4] = {255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    Camera::setDefaultViewport(view, Viewport{0, 0, 64, 64});
    Scene* scene = Scene::create();
    *square = QuadNode::create(texture, Size(32, 32));
    (*square)->setPosition(16, 16);
    scene->addChild(*square);
    director->pushScene(scene);
    return texture;
}

TEST_F(DirectorGLTest, MainViewBringsTheGPUFactsAndTheGLDefaults)
{
    EXPECT_EQ(Configuration::getInstance()->getValue("gl.renderer").asString(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    RenderState::StateBlock* state = RenderState::StateBlock::getDefaultForView(mainView);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getBlendDst(), unsigned(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(DirectorGLTest, EveryFrameClearsTheMainWindowAndKeepsTheBinding)
{
    director->setClearColor(Color4F(0, 1, 0, 1));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    GLuint offscreen = 0;
    glGenFramebuffers(1, &offscreen);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen);
    director->drawScene();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), GLint(offscreen));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &offscreen);
    Pixel pixel{};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (Pixel{0, 255, 0, 255}));
}

TEST_F(DirectorGLTest, TheRunningSceneIsDrawnThroughTheMainWindowsRenderer)
{
    QuadNode* node = nullptr;
    const GLuint texture = pushWhiteSquareScene(director, mainView, &node);
    director->drawScene();

    Pixel inside{};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside.data());
    EXPECT_EQ(inside, (Pixel{255, 255, 255, 255}));
    Pixel outside{};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside.data());
    EXPECT_EQ(outside, (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(director->getRendererForView(mainView)->getDrawnBatches(), 1u);
    glDeleteTextures(1, &texture);
    // The programs go with this window's context.
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
}

// The main scene's sprites are tested against the window once: while
// neither they nor the camera move, the frames that follow reuse the answer.
TEST_F(DirectorGLTest, StillFramesReuseTheCullingOfTheMainScene)
{
    const unsigned char white[4] = {255, 255, 255, 255};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(white, sizeof white, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    // What the window shows: its 64 x 64 points.
    mainView->setFrameSize(64, 64);
    Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});
    Scene* scene = Scene::create();
    Sprite* shown = Sprite::createWithTexture(texture);
    Sprite* away = Sprite::createWithTexture(texture);
    shown->setPosition(32, 32);
    away->setPosition(5000, 32);
    scene->addChild(shown);
    scene->addChild(away);
    director->pushScene(scene);
    Renderer* renderer = director->getRendererForView(mainView);

    director->drawScene();
    EXPECT_EQ(renderer->getVisibilityChecks(), 2u);
    for (int still = 0; still < 2; ++still) {
        // Something else may have changed: the scene is visited again.
        ChangeMark::mark();
        director->drawScene();
        EXPECT_EQ(renderer->getVisibilityChecks(), 0u);
        // The sprite away from the window stays left out.
        EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    }
    away->setPosition(20, 20);
    director->drawScene();
    EXPECT_EQ(renderer->getVisibilityChecks(), 1u);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_TRUE(away->isInsideBounds());

    texture->release();
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
}

// A window that is not on the screen (minimised or hidden) draws nothing
// and its scene is not even visited, while its frame loop runs as before:
// the scheduler, the actions. Back on the screen, its next frame is drawn.
TEST_F(DirectorGLTest, AWindowOffTheScreenDrawsNothingWhileItsLoopRuns)
{
    QuadNode* node = nullptr;
    const GLuint texture = pushWhiteSquareScene(director, mainView, &node);
    int updates = 0;
    director->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, this, 0, false);
    TenMillionClock clock;
    InstalledClock installed(clock);
    director->drawScene();
    node->runAction(MoveBy::create(0.05f, Vec2(16, 0)));

    FakeGLView* window = fakeView(0);
    window->showing = false;
    window->calls.clear();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Frames of 10 ms.
    for (int frame = 0; frame < 3 || node->getNumberOfRunningActions() > 0; ++frame) {
        ASSERT_LT(frame, 100);
        clock.now += 100000;
        director->drawScene();
        EXPECT_EQ(director->getRendererForView(window)->getVisibilityChecks(), 0u) << "the moving node is not visited";
    }
    EXPECT_GE(updates, 4);
    EXPECT_EQ(node->getPositionX(), 32);
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "swap"), 0);
    Pixel pixel{};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (Pixel{255, 0, 0, 255}));

    window->showing = true;
    director->drawScene();
    EXPECT_EQ(window->calls.back(), "swap");
    glReadPixels(40, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (Pixel{255, 255, 255, 255}));
    director->getScheduler()->unscheduleAllForTarget(this);
    glDeleteTextures(1, &texture);
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
}

// Minimised and restored, a window has lost its picture: its first frame
// back is drawn whole, and from then on only what changes is drawn again,
// nothing at all while the scene stands still.
TEST_F(DirectorGLTest, ARestoredWindowIsDrawnWholeOnceThenOnlyWhereItChanges)
{
    QuadNode* node = nullptr;
    const GLuint texture = pushWhiteSquareScene(director, mainView, &node);
    Renderer* renderer = director->getRendererForView(mainView);
    director->drawScene();
    director->drawScene();

    FakeGLView* window = fakeView(0);
    window->showing = false;
    director->drawScene();
    // Back on the screen: shown again, the window asks to be drawn.
    window->showing = true;
    window->redrawRequested = true;
    window->calls.clear();
    director->drawScene();
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "swap"), 1);
    const PixelBox whole{0, 0, 64, 64};
    ASSERT_EQ(renderer->getDrawnBoxes(), std::vector<PixelBox>{whole});

    node->setPositionX(20);
    window->calls.clear();
    director->drawScene();
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "swap"), 1);
    const std::vector<PixelBox>& boxes = renderer->getDrawnBoxes();
    ASSERT_FALSE(boxes.empty());
    // The square's old and new places (with the pixel or two a smoothed
    // edge may touch), not the window.
    const PixelBox moved{14, 14, 54, 50};
    for (const PixelBox& box : boxes) {
        EXPECT_NE(box, whole);
        EXPECT_EQ(box.clippedTo(moved), box);
    }
    Pixel pixel{};
    glReadPixels(50, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (Pixel{255, 255, 255, 255}));

    window->calls.clear();
    for (int still = 0; still < 3; ++still)
        director->drawScene();
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "swap"), 0);
    glDeleteTextures(1, &texture);
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
}

}  // namespace
