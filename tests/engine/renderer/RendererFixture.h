#pragma once

// A real window with a GL context on the test X server, a renderer bound to
// it as a further window of the Director, a two-dimensional projection of
// the window's size, and the default programs. Pixels are read back from
// the back buffer, which the window's placement cannot hide.

#define GL_GLEXT_PROTOTYPES
#include "engine/director/EngineFixture.h"
#include "engine/core/Mat4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Vertex.h"
#include "support/GLWindows.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>

// One pixel read back, as red, green, blue and alpha bytes.
struct Pixel {
    int c[4];

    int operator[](size_t i) const { return c[i]; }
    bool operator==(const Pixel& other) const
    {
        return c[0] == other.c[0] && c[1] == other.c[1] && c[2] == other.c[2] && c[3] == other.c[3];
    }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ")";
}

// Whether every channel is within the tolerance of the expected one.
inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 1)
{
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// A 1 x 1 texture of one colour, by its GL name.
inline GLuint makeTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    const unsigned char texel[4] = {r, g, b, a};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    return texture;
}

// An engine object whose reference is given back when the holder goes.
struct ReleaseRef {
    void operator()(engine::Ref* object) const { object->release(); }
};
template <class T>
using Held = std::unique_ptr<T, ReleaseRef>;

// The same as an engine texture.
inline Held<engine::Texture2D> makeTexture2D(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    const unsigned char texel[4] = {r, g, b, a};
    Held<engine::Texture2D> texture(new engine::Texture2D());
    EXPECT_TRUE(texture->initWithData(texel, sizeof texel, engine::Texture2D::PixelFormat::RGBA8888, 1, 1,
                                      engine::Size(1, 1)));
    return texture;
}

// An axis-aligned quad in window pixels (origin lower left) covering the
// whole texture.
inline engine::Quad makeQuad(float x, float y, float width, float height,
                             engine::Color4B color = engine::Color4B(255, 255, 255, 255))
{
    engine::Quad quad;
    quad.tl = {engine::Vec3(x, y + height, 0), color, {0, 0}};
    quad.bl = {engine::Vec3(x, y, 0), color, {0, 1}};
    quad.tr = {engine::Vec3(x + width, y + height, 0), color, {1, 0}};
    quad.br = {engine::Vec3(x + width, y, 0), color, {1, 1}};
    return quad;
}

class RendererTest : public EngineTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override
    {
        EngineTest::SetUp();
        wndSetErrorCallback([](int code, const char* description) {
            ADD_FAILURE() << "window layer error " << code << ": " << description;
        });
        ASSERT_TRUE(wndInit());
        window = wndCreateWindow(kWidth, kHeight, "renderer", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        wndMakeContextCurrent(window);
        glViewport(0, 0, kWidth, kHeight);
        // The window's view as it is set up: state mirror and default record.
        engine::GL::createStateCacheForView(view);
        engine::RenderState::StateBlock::createDefaultForView(view);

        subWindow = std::make_unique<FakeSubWindow>(view);
        renderer = std::make_unique<engine::Renderer>();
        subWindow->renderer = renderer.get();
        subWindow->winSize = engine::Size(kWidth, kHeight);
        engine::Mat4 projection;
        engine::Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &projection);
        subWindow->stacks.loadMatrix(engine::MatrixStackType::MATRIX_STACK_PROJECTION, projection);
        director->addSubWindow(subWindow.get());
        engine::setCurrentGLView(view);
        renderer->initGLView(view);

        // The application starts the sprite program with unchanged colours.
        spriteState()->setUniformFloat("u_hue", 0);
        spriteState()->setUniformFloat("u_saturation", 1);
        spriteState()->setUniformFloat("u_brightness", 1);
        spriteState()->setUniformFloat("u_contrast", 0);
        white = makeTexture(255, 255, 255, 255);
        renderer->setClearColor(engine::Color4F(0, 0, 0, 1));
        renderer->clear();
    }

    void TearDown() override
    {
        glDeleteTextures(1, &white);
        dropGLContextObjects();
        director->removeSubWindow(subWindow.get());
        renderer.reset();
        engine::GL::removeStateCacheForView(view);
        engine::RenderState::StateBlock::removeDefaultForView(view);
        wndMakeContextCurrent(nullptr);
        wndDestroyWindow(window);
        EngineTest::TearDown();
    }

    static engine::GLProgramState* spriteState()
    {
        return engine::GLProgramState::getOrCreateWithGLProgramName(
            engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    }

    // Blending of straight alpha.
    static constexpr engine::BlendFunc kAlphaBlend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

    void initQuad(engine::QuadCommand& command, engine::Quad& quad, float globalZ = 0,
                  engine::GLProgramState* state = nullptr, GLuint texture = 0)
    {
        command.init(globalZ, texture ? texture : white, state ? state : spriteState(), kAlphaBlend, &quad, 1,
                     engine::Mat4::IDENTITY, 0, view);
    }

    static Pixel pixelAt(int x, int y)
    {
        glFinish();
        unsigned char bytes[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        return {{bytes[0], bytes[1], bytes[2], bytes[3]}};
    }

    engine::GLView* const view = fakeView(1);
    WndWindow* window = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<FakeSubWindow> subWindow;
    GLuint white = 0;
};
