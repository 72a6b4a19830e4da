/*
 * Draws nodes through the fixture's renderer and reads pixels back, so geometry, upload and
 * colours are checked together. The helper draw visits a node and renders at once; the tests then
 * compare single pixels inside shapes, on borders and in the gaps between.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/scene/DrawNode.h"

using namespace engine;

namespace {

class DrawNodeDrawTest : public RendererTest {
protected:
    // visit only queues the node's commands; render then carries them out, so pixels can be read
    // once this returns.
    void draw(Node* node)
    {
        node->setGLView(view);
        node->visit(renderer.get(), Mat4::IDENTITY, 0);
        renderer->render();
    }
};

TEST_F(DrawNodeDrawTest, FilledShapesBordersAndLinesReachTheWindow)
{
    DrawNode* node = DrawNode::create(1);
    node->drawSolidRect(Vec2(4, 4), Vec2(20, 20), Color4F(1, 0, 0, 1));
    const Vec2 square[4] = {Vec2(36, 4), Vec2(60, 4), Vec2(60, 28), Vec2(36, 28)};
    node->drawPolygon(square, 4, Color4F(0, 1, 0, 1), 2, Color4F(0, 0, 1, 1));
    // y = 48.5 is the centre of pixel row 48, so a line of width 1 covers that row.
    node->drawLine(Vec2(0, 48.5f), Vec2(64, 48.5f), Color4F(1, 1, 1, 1));
    draw(node);

    EXPECT_TRUE(near(pixelAt(12, 12), Pixel{{255, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(24, 12), Pixel{{0, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(48, 16), Pixel{{0, 255, 0, 255}}));
    // The border runs two pixels either side of the outline.
    EXPECT_TRUE(near(pixelAt(37, 16), Pixel{{0, 0, 255, 255}}));
    // The outline is at x = 36 and the border spans 34 to 38: 35 lies in its outer half, 32 beyond
    // it.
    EXPECT_TRUE(near(pixelAt(35, 16), Pixel{{0, 0, 255, 255}}));
    EXPECT_TRUE(near(pixelAt(32, 16), Pixel{{0, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(30, 48), Pixel{{255, 255, 255, 255}}));
    EXPECT_TRUE(near(pixelAt(30, 52), Pixel{{0, 0, 0, 255}}));
    // Triangles and lines: two commands.
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);
}

TEST_F(DrawNodeDrawTest, PrimitivesAddedAfterADrawAreUploadedForTheNext)
{
    DrawNode* node = DrawNode::create();
    node->onEnter();
    const unsigned int buffer = node->getTriangles().getBuffer();
    EXPECT_NE(buffer, 0u);
    node->drawSolidRect(Vec2(0, 0), Vec2(16, 16), Color4F(1, 0, 0, 1));
    draw(node);
    EXPECT_TRUE(near(pixelAt(8, 8), Pixel{{255, 0, 0, 255}}));
    EXPECT_FALSE(node->getTriangles().isDirty());

    renderer->clear();
    node->clear();
    // Six vertices again, as before, so the count alone would not show that the store has to be
    // uploaded anew.
    node->drawSolidRect(Vec2(32, 32), Vec2(48, 48), Color4F(0, 0, 1, 1));
    draw(node);
    EXPECT_TRUE(near(pixelAt(8, 8), Pixel{{0, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(40, 40), Pixel{{0, 0, 255, 255}}));

    // Entering again keeps the buffers the node has.
    node->onExit();
    node->onEnter();
    EXPECT_EQ(node->getTriangles().getBuffer(), buffer);
    node->onExit();
}

}  // namespace
