#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "EngineFixture.h"

#include "engine/core/Color4F.h"
#include "engine/core/Configuration.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <array>

namespace {

using namespace engine;
using Pixel = std::array<unsigned char, 4>;

// A node that draws one white quad over its content rectangle.
class QuadNode : public Node {
public:
    static QuadNode* create(GLuint texture, const Size& size)
    {
        auto* node = new QuadNode();
        node->m_texture = texture;
        node->setContentSize(size);
        const Color4B white(255, 255, 255, 255);
        node->m_quad.tl = {Vec3(0, size.height, 0), white, {0, 0}};
        node->m_quad.bl = {Vec3(0, 0, 0), white, {0, 1}};
        node->m_quad.tr = {Vec3(size.width, size.height, 0), white, {1, 0}};
        node->m_quad.br = {Vec3(size.width, 0, 0), white, {1, 1}};
        node->autorelease();
        return node;
    }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
    {
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        m_command.init(getGlobalZOrder(), m_texture, state, BlendFunc{GL_ONE, GL_ZERO}, &m_quad, 1, transform, flags,
                       getGLView());
        renderer->addCommand(&m_command);
    }

private:
    GLuint m_texture = 0;
    Quad m_quad;
    QuadCommand m_command;
};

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
    const unsigned char white[4] = {255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GLProgramState* sprite =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    sprite->setUniformFloat("u_saturation", 1);
    sprite->setUniformFloat("u_brightness", 1);
    Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});

    Scene* scene = Scene::create();
    QuadNode* node = QuadNode::create(texture, Size(32, 32));
    node->setPosition(16, 16);
    scene->addChild(node);
    director->pushScene(scene);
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

}  // namespace
