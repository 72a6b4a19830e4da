/*
 * Draws a label from a three-texel grid and reads the pixels back. visit() only queues the label's
 * command; the batch and vertex counts change when render() runs.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/scene/LabelAtlas.h"

using engine::LabelAtlas;

namespace {

class LabelAtlasDrawTest : public RendererTest {};

TEST_F(LabelAtlasDrawTest, TheLabelDrawsEachCharactersCellWithOneCommand)
{
    // Cells 0 to 2: red, green, blue.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    Held<engine::Texture2D> grid(new engine::Texture2D());
    ASSERT_TRUE(grid->initWithData(texels, sizeof texels, engine::Texture2D::PixelFormat::RGBA8888, 3, 1,
                                   engine::Size(3, 1)));
    // Without nearest sampling, the one-texel cells would blend into their neighbours once
    // enlarged.
    grid->setAliasTexParameters();

    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("120", grid.get(), 1, 1, '0'));
    // Each cell becomes 16 pixels square, so the centres sampled below lie at x = 8, 24 and 40.
    // "120" picks cells 1, 2 and 0: green, blue, red.
    label->setScale(16);
    label->setGLView(view);
    label->visit(renderer.get(), engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // Two triangles of each of the three quads.
    EXPECT_EQ(renderer->getDrawnVertices(), 18u);

    EXPECT_TRUE(near(pixelAt(8, 8), Pixel{{0, 255, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(24, 8), Pixel{{0, 0, 255, 255}}));
    EXPECT_TRUE(near(pixelAt(40, 8), Pixel{{255, 0, 0, 255}}));
    // Above the one-item-high line and right of it: the clear colour.
    EXPECT_TRUE(near(pixelAt(8, 24), Pixel{{0, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(56, 8), Pixel{{0, 0, 0, 255}}));
}

}  // namespace
