// A command drawn with primitives runs its drawing once a held frame,
// however many changed boxes of the window meet it; each box draws only the
// kept shapes that can touch it, and the window shows what drawing it whole
// would show.
#include "engine/renderer/RendererFixture.h"

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/PrimitiveCommand.h"

#include <GL/gl.h>

#include <vector>

namespace {

using namespace engine;

// The renderer's window with its pixels read back whole.
class WindowPixelsTest : public RendererTest {
protected:
    static std::vector<unsigned char> window()
    {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

class PrimitiveCommandTest : public WindowPixelsTest {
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

// Kept shapes drawn for a box: only those whose pixels meet it, and every
// state setting whatever the box (a later command draws with it).
TEST_F(PrimitiveCommandTest, AKeptListDrawnForABoxDrawsTheShapesThatMeetIt)
{
    DrawPrimitives::CallList calls;
    FrameRecord record;
    const int viewport[4] = {0, 0, kWidth, kHeight};
    record.pushViewport(viewport);
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &projection);
    record.setProjection(projection);
    record.beginPiece();
    {
        const DrawPrimitives::Recording recording(record, &calls);
        DrawPrimitives::setLineWidth(1);
        DrawPrimitives::drawSolidRect(Vec2(2, 2), Vec2(8, 8), Color4F(1, 0, 0, 1));
        DrawPrimitives::drawSolidRect(Vec2(30, 30), Vec2(36, 36), Color4F(0, 1, 0, 1));
        DrawPrimitives::setLineWidth(3);
        DrawPrimitives::drawSolidRect(Vec2(54, 54), Vec2(60, 60), Color4F(0, 0, 1, 1));
    }
    record.endPiece();

    const struct {
        const char* what;
        PixelBox box;
        size_t shapes;
    } cases[] = {
        {"the lower corner", {0, 0, 10, 10}, 1},
        {"the middle", {28, 28, 38, 38}, 1},
        {"between the shapes, past their margins", {16, 16, 24, 24}, 0},
        {"a box over two", {0, 0, 40, 40}, 2},
        {"the whole window", {0, 0, kWidth, kHeight}, 3},
    };
    for (const auto& c : cases) {
        glLineWidth(1);
        renderer->clearDrawStats();
        calls.draw(&c.box);
        EXPECT_EQ(renderer->getDrawnBatches(), c.shapes) << c.what;
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 3) << c.what << ": the last width set is in force";
    }
    renderer->clearDrawStats();
    calls.draw();
    EXPECT_EQ(renderer->getDrawnBatches(), 3u) << "without a box every shape";
}

// A changed box away from the line leaves it out of its pass, and the
// picture is the one a whole frame draws.
TEST_F(PrimitiveCommandTest, ABoxPassThatLeavesShapesOutShowsWhatAWholeFrameShows)
{
    ASSERT_TRUE(frame());
    lowQuad = makeQuad(2, 2, 6, 6, Color4B(255, 255, 0, 255));
    ASSERT_TRUE(frame());
    ASSERT_EQ(renderer->getDrawnBoxes().size(), 1u);
    const std::vector<unsigned char> inPart = window();

    renderer->forgetLastFrame();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(window() == inPart);
}

}  // namespace

namespace {

// Thirty bars drawn in one call over a grey background, as a chart draws
// its candles: a tick moves only the newest.
class PrimitivePartsTest : public WindowPixelsTest {
protected:
    void TearDown() override
    {
        DrawPrimitives::free();
        RendererTest::TearDown();
    }

    bool frame()
    {
        renderer->beginFrame(true);
        initQuad(background, backgroundQuad);
        renderer->addCommand(&background);
        bars.queue(renderer.get(), 0, view);
        renderer->render();
        return renderer->endFrame();
    }

    float newestHeight = 20;
    PrimitiveCommand bars{[this] {
                              std::vector<Vec2> points;
                              for (int i = 0; i < 30; ++i) {
                                  const float x = float(i) * 2;
                                  const float top = i == 29 ? newestHeight : 10 + float(i % 7) * 3;
                                  for (const Vec2& corner : {Vec2(x, 4), Vec2(x + 1.5f, 4), Vec2(x + 1.5f, top),
                                                             Vec2(x, 4), Vec2(x + 1.5f, top), Vec2(x, top)})
                                      points.push_back(corner);
                              }
                              DrawPrimitives::drawTriangles(points.data(), unsigned(points.size()),
                                                            Color4F(0, 1, 0, 1));
                          },
                          [](FrameRecord&) {}};
    Quad backgroundQuad = makeQuad(0, 0, kWidth, kHeight, Color4B(40, 40, 40, 255));
    QuadCommand background;
};

}  // namespace

TEST_F(PrimitivePartsTest, ATickOnTheNewestBarDrawsAgainOnlyNearIt)
{
    ASSERT_TRUE(frame());
    newestHeight = 40;
    ASSERT_TRUE(frame());
    ASSERT_FALSE(renderer->getDrawnBoxes().empty());
    for (const PixelBox& box : renderer->getDrawnBoxes())
        EXPECT_GE(box.x0, 30) << "the older bars' pixels are kept";
    const std::vector<unsigned char> inPart = window();

    renderer->forgetLastFrame();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(window() == inPart);
    EXPECT_EQ(pixelAt(58, 35), (Pixel{{0, 255, 0, 255}}));
}
