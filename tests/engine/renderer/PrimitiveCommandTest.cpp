// A command drawn with primitives runs its drawing once a held frame,
// however many changed boxes of the window meet it, and the window shows
// what drawing it whole would show.
#include "engine/renderer/RendererFixture.h"

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/PrimitiveCommand.h"

#include <vector>

namespace {

using namespace engine;

class PrimitiveCommandTest : public RendererTest {
protected:
    void TearDown() override
    {
        DrawPrimitives::free();
        RendererTest::TearDown();
    }

    // A translucent veil over the whole window with a line across it, then
    // two squares in far corners, each in its own colour.
    void queue()
    {
        initQuad(background, backgroundQuad);
        renderer->addCommand(&background);
        veil.queue(renderer.get(), 0, view);
        initQuad(low, lowQuad);
        initQuad(high, highQuad);
        renderer->addCommand(&low);
        renderer->addCommand(&high);
    }

    bool frame(bool held = true)
    {
        renderer->beginFrame(held);
        queue();
        renderer->render();
        return renderer->endFrame();
    }

    static std::vector<unsigned char> window()
    {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    int drawings = 0;
    Color4F lineColour{0, 1, 0, 1};
    PrimitiveCommand veil{[this] {
                              ++drawings;
                              DrawPrimitives::setAlphaBlending(true);
                              DrawPrimitives::drawSolidRect(Vec2(0, 0), Vec2(kWidth, kHeight),
                                                            Color4F(1, 1, 1, 0.25f));
                              DrawPrimitives::setAlphaBlending(false);
                              DrawPrimitives::setDrawColor4F(lineColour.r, lineColour.g, lineColour.b, 1);
                              DrawPrimitives::drawLine(Vec2(0, 32.5f), Vec2(kWidth, 32.5f));
                          },
                          [](FrameRecord& record) { record.add(7); }};
    Quad backgroundQuad = makeQuad(0, 0, kWidth, kHeight, Color4B(40, 40, 40, 255));
    Quad lowQuad = makeQuad(2, 2, 6, 6, Color4B(255, 0, 0, 255));
    Quad highQuad = makeQuad(54, 54, 6, 6, Color4B(0, 0, 255, 255));
    QuadCommand background;
    QuadCommand low;
    QuadCommand high;
};

TEST_F(PrimitiveCommandTest, AFrameChangedInBoxesThatMeetItRunsItsDrawingOnce)
{
    ASSERT_TRUE(frame());
    lowQuad = makeQuad(2, 2, 6, 6, Color4B(255, 255, 0, 255));
    highQuad = makeQuad(54, 54, 6, 6, Color4B(0, 255, 255, 255));
    drawings = 0;
    ASSERT_TRUE(frame());
    ASSERT_EQ(renderer->getDrawnBoxes().size(), 2u) << "two boxes apart, both meeting the veil";
    EXPECT_EQ(drawings, 1);
    const std::vector<unsigned char> inPart = window();

    renderer->forgetLastFrame();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(window() == inPart);
}

// A change of what the drawing makes is a changed frame, drawn with the
// new calls, not the kept ones.
TEST_F(PrimitiveCommandTest, AChangedDrawingIsDrawnAsItIsNow)
{
    ASSERT_TRUE(frame());
    lineColour = Color4F(1, 0, 0, 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(pixelAt(10, 32), (Pixel{{255, 0, 0, 255}}));
}

// A frame drawn as it comes is not written down: it runs the drawing,
// never the calls kept for an earlier frame.
TEST_F(PrimitiveCommandTest, AFrameDrawnAsItComesRunsTheDrawing)
{
    ASSERT_TRUE(frame());
    lineColour = Color4F(1, 0, 0, 1);
    drawings = 0;
    ASSERT_TRUE(frame(false));
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(pixelAt(10, 32), (Pixel{{255, 0, 0, 255}}));
}

}  // namespace
