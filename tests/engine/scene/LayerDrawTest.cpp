/*
 * Renders colour and gradient layers and compares pixels read back from the target. draw() gives
 * the node the fixture's view, lets visit() hand its drawing to the renderer, and then calls
 * render(); pixels are read only after that. Pixel rows count from the bottom.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/scene/LayerGradient.h"

using namespace engine;

namespace {

class LayerDrawTest : public RendererTest {
protected:
    void draw(Node* node)
    {
        node->setGLView(view);
        node->visit(renderer.get(), Mat4::IDENTITY, 0);
        renderer->render();
    }
};

TEST_F(LayerDrawTest, AColourLayerFillsItsRectangleThroughItsTransform)
{
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 16, 8);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(8, 8);
    Node* parent = Node::create();
    parent->setScale(2);
    parent->addChild(layer);
    draw(parent);

    // Scaled by two: (16, 16) to (48, 32).
    EXPECT_TRUE(near(pixelAt(20, 20), Pixel{{255, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(44, 28), Pixel{{255, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(12, 20), Pixel{{0, 0, 0, 255}}));
    EXPECT_TRUE(near(pixelAt(20, 36), Pixel{{0, 0, 0, 255}}));
    // The whole rectangle is one batch made of its four corners.
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(renderer->getDrawnVertices(), 4u);
}

TEST_F(LayerDrawTest, AColourLayerBlendsWithItsAlpha)
{
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 128), 64, 64);
    draw(layer);
    // With alpha 128 / 255, about 0.5, green becomes 128. Alpha is blended by the same factors:
    // 0.5 * 128 + 0.5 * 255 is about 191.
    EXPECT_TRUE(near(pixelAt(32, 32), Pixel{{0, 128, 0, 191}}));
}

TEST_F(LayerDrawTest, AGradientShowsItsStartAtTheTopAndItsEndAtTheBottom)
{
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    layer->setContentSize(Size(64, 64));
    draw(layer);
    const Pixel top = pixelAt(32, 63);
    const Pixel bottom = pixelAt(32, 0);
    EXPECT_GT(top[0], 245);
    EXPECT_LT(top[2], 10);
    EXPECT_LT(bottom[0], 10);
    EXPECT_GT(bottom[2], 245);
    EXPECT_TRUE(near(pixelAt(32, 32), Pixel{{128, 0, 128, 255}}, 4));
}

}  // namespace
