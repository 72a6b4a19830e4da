/*
 * Checks what the depth brush leaves in the window's buffers and in the GL state. Each test first
 * puts a known colour and depth, or a known set of masks, in place, lets the brush or the default
 * camera draw, and reads pixels or state back. The GL state is shared by all these steps, so the
 * fill helper sets the masks it depends on and the state test resets what it changed.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundDepthBrush.h"

#include <cmath>

using namespace engine;

namespace {

class DepthBrushTest : public RendererTest {
protected:
    // Red colour and the depth on the whole window.
    static void fill(float depth)
    {
        // glClear leaves the depth buffer alone while the depth mask is off, so the mask has to be
        // on first.
        glDepthMask(GL_TRUE);
        glClearColor(1, 0, 0, 1);
        glClearDepth(depth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static float depthAt(int x, int y)
    {
        // -1 lies outside the 0 to 1 range of window depth, so a read that fails cannot pass for a
        // real value.
        float depth = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    static void expectDepthEverywhere(float expected, const char* name)
    {
        // Corners, edge middles and centre, so a background that falls short of one side shows.
        for (int x : {0, kWidth / 2, kWidth - 1}) {
            for (int y : {0, kHeight / 2, kHeight - 1})
                EXPECT_NEAR(depthAt(x, y), expected, 1e-5) << name << " at " << x << ", " << y;
        }
    }

    static constexpr Pixel kRed{{255, 0, 0, 255}};
    static constexpr Pixel kBlack{{0, 0, 0, 255}};
};

TEST_F(DepthBrushTest, TheDefaultCameraClearsItsWindowsDepthToTheFarPlane)
{
    Camera* camera = Camera::createDefaultCamera(view);
    // 0 is the nearest depth, so the camera has to overwrite it without being held back by a depth
    // comparison.
    fill(0);
    camera->clearBackground();
    expectDepthEverywhere(1, "default camera");
    EXPECT_EQ(pixelAt(kWidth / 2, kHeight / 2), kRed);
}

TEST_F(DepthBrushTest, DepthBecomesTheBrushDepthAndColourOnlyWhenAsked)
{
    // The brush depth runs from -1 to 1 and the window depth from 0 to 1, so the expected value is
    // (depth + 1) / 2: 0 becomes 0.5.
    const struct {
        const char* name;
        float depth;
        bool clearColor;
        float windowDepth;
        Pixel colour;
    } cases[] = {
        {"near plane", -1, false, 0, kRed},
        {"middle", 0, false, 0.5f, kRed},
        {"far plane", 1, false, 1, kRed},
        {"middle with colour", 0, true, 0.5f, kBlack},
    };
    for (const auto& c : cases) {
        auto* brush = static_cast<CameraBackgroundDepthBrush*>(CameraBackgroundBrush::createDepthBrush(view, c.depth));
        brush->setClearColor(c.clearColor);
        // Whatever lay there before is overwritten, nearer or farther.
        fill(c.windowDepth < 0.5f ? 1 : 0.25f);
        brush->drawBackground(nullptr);
        expectDepthEverywhere(c.windowDepth, c.name);
        EXPECT_EQ(pixelAt(1, 1), c.colour) << c.name;
        EXPECT_EQ(pixelAt(kWidth - 2, kHeight - 2), c.colour) << c.name;
    }
}

TEST_F(DepthBrushTest, DepthStateIsLeftAsItWas)
{
    // The cases mix test, function and mask, so a brush that restored fixed values would fail at
    // least one. GL_NEVER would reject every fragment if the brush drew with the caller's function
    // and the test on.
    const struct {
        bool test;
        GLenum function;
        bool write;
    } cases[] = {
        {false, GL_LESS, false},
        {true, GL_LEQUAL, false},
        {true, GL_GREATER, true},
        {false, GL_NEVER, true},
    };
    auto* brush = static_cast<CameraBackgroundDepthBrush*>(CameraBackgroundBrush::createDepthBrush(view, 1));
    for (const auto& c : cases) {
        c.test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthFunc(c.function);
        glDepthMask(c.write ? GL_TRUE : GL_FALSE);
        // Colour is partly and stencil wholly locked beforehand, so the checks below can see the
        // brush open them.
        glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
        glStencilMask(0);
        brush->drawBackground(nullptr);

        const std::string name = std::to_string(c.test) + " " + std::to_string(c.function) + " " +
                                 std::to_string(c.write);
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), c.test) << name;
        EXPECT_EQ(glInteger(GL_DEPTH_FUNC), GLint(c.function)) << name;
        GLboolean write = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &write);
        EXPECT_EQ(bool(write), c.write) << name;
        // Colour and stencil become writable whatever they were.
        GLboolean colour[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, colour);
        EXPECT_TRUE(colour[0] && colour[1] && colour[2] && colour[3]) << name;
        // Only the low eight bits are compared, so a mask of 0xFF and one of all ones both pass.
        EXPECT_EQ(glInteger(GL_STENCIL_WRITEMASK) & 0xFF, 0xFF) << name;
    }
    // The last case leaves the depth mask on, so depth test and mask are switched off for whatever
    // runs next.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

}  // namespace
