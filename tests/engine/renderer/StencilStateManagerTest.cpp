/*
 * Tests clipping through the stencil buffer by drawing small scenes and reading pixels and GL
 * state back. A StencilStateManager is driven in three steps: onBeforeVisit() ahead of the stencil
 * shapes, onAfterDrawStencil() between them and the children, onAfterVisit() at the end. The steps
 * are queued as custom commands, so they run inside render(), interleaved with the drawing, and
 * the managers must live until then. A nested clip is one whole sequence queued among the children
 * of another.
 */
#include "RendererFixture.h"

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/StencilStateManager.h"

#include <vector>

using namespace engine;

namespace {

GLint integerState(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

// A clipping node as the renderer sees it: the three stencil steps as custom
// commands around the stencil's own commands and the children's.
class ClippingTest : public RendererTest {
protected:
    void TearDown() override
    {
        // The drawing helper's resources go before the base class takes down its own set-up.
        DrawPrimitives::free();
        RendererTest::TearDown();
    }

    CustomCommand* step(std::function<void(GLView*)> callback)
    {
        steps.emplace_back(new CustomCommand());
        steps.back()->init(0, view);
        steps.back()->func = std::move(callback);
        return steps.back().get();
    }

    // A solid rectangle drawn from a custom command.
    CustomCommand* rectangle(float x, float y, float width, float height, const Color4F& color)
    {
        // Everything is captured by value, the colour passed by reference included, because the
        // drawing happens later in render().
        return step([=](GLView*) { DrawPrimitives::drawSolidRect(Vec2(x, y), Vec2(x + width, y + height), color); });
    }

    // Queues one complete clip. Nothing is drawn yet, and the callbacks hold the manager by
    // reference until render().
    void clip(StencilStateManager& manager, const std::vector<RenderCommand*>& stencil,
              const std::vector<RenderCommand*>& children)
    {
        renderer->addCommand(step([&manager](GLView* v) { manager.onBeforeVisit(v); }));
        for (RenderCommand* command : stencil)
            renderer->addCommand(command);
        renderer->addCommand(step([&manager](GLView* v) { manager.onAfterDrawStencil(v); }));
        for (RenderCommand* command : children)
            renderer->addCommand(command);
        renderer->addCommand(step([&manager](GLView*) { manager.onAfterVisit(); }));
    }

    std::vector<std::unique_ptr<CustomCommand>> steps;
    // Stencil reference values seen while children are drawn, in drawing order.
    std::vector<GLint> masks;
};

TEST_F(ClippingTest, NestedClippingShowsChildrenWhereBothStencilsPassed)
{
    StencilStateManager outer;
    StencilStateManager inner;
    auto recordMask = [this](GLView*) {
        masks.push_back(integerState(GL_STENCIL_REF));
        // With the value mask equal to the reference and GL_EQUAL, a pixel passes where all bits
        // of the reference are set in the stencil.
        EXPECT_EQ(integerState(GL_STENCIL_VALUE_MASK), masks.back());
        EXPECT_EQ(integerState(GL_STENCIL_FUNC), GL_EQUAL);
    };

    const GLint writeMask = integerState(GL_STENCIL_WRITEMASK);
    // Outer: the left half; inner: the top half. Blue fills what the outer
    // clip lets through, red what both let through.
    renderer->addCommand(step([&outer](GLView* v) { outer.onBeforeVisit(v); }));
    renderer->addCommand(rectangle(0, 0, 32, 64, Color4F(0, 1, 0, 1)));
    renderer->addCommand(step([&outer](GLView* v) { outer.onAfterDrawStencil(v); }));
    renderer->addCommand(step(recordMask));
    renderer->addCommand(rectangle(0, 0, 64, 64, Color4F(0, 0, 1, 1)));
    clip(inner, {rectangle(0, 32, 64, 32, Color4F(0, 1, 0, 1))},
         {step(recordMask), rectangle(0, 0, 64, 64, Color4F(1, 0, 0, 1))});
    renderer->addCommand(step([&outer](GLView*) { outer.onAfterVisit(); }));
    renderer->render();

    // The outer clip uses bit 1 and the nested one adds bit 2, so inside both the reference is 1 |
    // 2 = 3.
    EXPECT_EQ(masks, (std::vector<GLint>{1, 3}));
    EXPECT_EQ(pixelAt(16, 48), (Pixel{{255, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(16, 16), (Pixel{{0, 0, 255, 255}}));
    // The inner stencil shape reaches this pixel, but the outer clip does not, so it stays black.
    EXPECT_EQ(pixelAt(48, 48), (Pixel{{0, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(48, 16), (Pixel{{0, 0, 0, 255}}));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(integerState(GL_STENCIL_WRITEMASK), writeMask);
}

TEST_F(ClippingTest, AnInvertedClipShowsChildrenOutsideTheStencil)
{
    StencilStateManager manager;
    manager.setInverted(true);
    clip(manager, {rectangle(0, 0, 32, 64, Color4F(1, 1, 1, 1))}, {rectangle(0, 0, 64, 64, Color4F(1, 0, 0, 1))});
    renderer->render();
    // Black, not white: the stencil shape itself leaves no colour behind.
    EXPECT_EQ(pixelAt(16, 32), (Pixel{{0, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(48, 32), (Pixel{{255, 0, 0, 255}}));
}

TEST_F(ClippingTest, TheAlphaThresholdLeavesFaintStencilPixelsOut)
{
    // A threshold of 1 counts the whole shape, transparent half included; 0.05 drops the half
    // whose alpha is 0.
    for (float threshold : {1.0f, 0.05f}) {
        // Red left by the first pass would look like a clip failure in the second, where the right
        // half must be black.
        renderer->clear();
        StencilStateManager manager;
        manager.setAlphaThreshold(threshold);
        // The right half of the stencil is fully transparent.
        clip(manager,
             {rectangle(0, 0, 32, 64, Color4F(1, 1, 1, 1)), rectangle(32, 0, 32, 64, Color4F(1, 1, 1, 0))},
             {rectangle(0, 0, 64, 64, Color4F(1, 0, 0, 1))});
        renderer->render();
        EXPECT_EQ(pixelAt(16, 32), (Pixel{{255, 0, 0, 255}})) << threshold;
        const int right = threshold < 1 ? 0 : 255;
        EXPECT_EQ(pixelAt(48, 32), (Pixel{{right, 0, 0, 255}})) << threshold;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    }
}

TEST_F(ClippingTest, AnEnabledStencilTestStaysEnabledWithItsState)
{
    glEnable(GL_STENCIL_TEST);
    // These values differ from what a clip sets while it works, so a missed restore would show.
    glStencilFunc(GL_ALWAYS, 7, 0xF0);
    glStencilMask(0x0F);
    StencilStateManager manager;
    clip(manager, {rectangle(0, 0, 8, 8, Color4F(1, 1, 1, 1))}, {});
    renderer->render();
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(integerState(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(integerState(GL_STENCIL_REF), 7);
    EXPECT_EQ(integerState(GL_STENCIL_VALUE_MASK), 0xF0);
    EXPECT_EQ(integerState(GL_STENCIL_WRITEMASK), 0x0F);
    glDisable(GL_STENCIL_TEST);
}
