#include "engine/renderer/QuarterDrawFixture.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A stencil that draws the rectangle from (x, y) to (right, top), with the
// alpha given.
DrawNode* stencilRect(float x, float y, float right, float top, float alpha = 1)
{
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(x, y), Vec2(right, top), Color4F(1, 1, 1, alpha));
    return stencil;
}

class ClippingNodeDrawTest : public QuarterDrawTest {
protected:
    // Red clipped by a stencil whose right half is transparent: the left
    // half shows at any threshold, the right half only at threshold 1.
    void expectRightHalfShownOnlyAtFullThreshold(Node* stencil, float threshold)
    {
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setAlphaThreshold(threshold);
        clipper->addChild(fill(Color4B(255, 0, 0, 255)));
        draw(clipper);
        const Pixel right = threshold < 1 ? kBlack : kRed;
        EXPECT_EQ(quarters(), (std::vector<Pixel>{kRed, right, kRed, right})) << threshold;
    }
};

TEST_F(ClippingNodeDrawTest, NestedClippingShowsTheInnerChildrenWhereBothStencilsDrew)
{
    // Outer: the left half, blue; inner: the top half of that, red.
    ClippingNode* outer = ClippingNode::create(stencilRect(0, 0, 32, 64));
    outer->addChild(fill(Color4B(0, 0, 255, 255)));
    ClippingNode* inner = ClippingNode::create(stencilRect(0, 32, 64, 64));
    inner->addChild(fill(Color4B(255, 0, 0, 255)));
    outer->addChild(inner, 1);
    draw(outer);

    EXPECT_EQ(quarters(), (std::vector<Pixel>{kRed, kBlack, kBlue, kBlack}));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

    // A second frame gives the same picture: every level was freed.
    draw(outer);
    EXPECT_EQ(quarters(), (std::vector<Pixel>{kRed, kBlack, kBlue, kBlack}));
}

TEST_F(ClippingNodeDrawTest, InvertedClippingShowsTheChildrenOutsideTheStencil)
{
    ClippingNode* clipper = ClippingNode::create(stencilRect(0, 0, 32, 64));
    clipper->setInverted(true);
    clipper->addChild(fill(Color4B(255, 0, 0, 255)));
    draw(clipper);
    EXPECT_EQ(quarters(), (std::vector<Pixel>{kBlack, kRed, kBlack, kRed}));
}

TEST_F(ClippingNodeDrawTest, BelowTheThresholdTransparentStencilPixelsDoNotCount)
{
    for (float threshold : {1.0f, 0.05f}) {
        // The right half of the stencil is fully transparent.
        DrawNode* stencil = stencilRect(0, 0, 32, 64);
        stencil->drawSolidRect(Vec2(32, 0), Vec2(64, 64), Color4F(1, 1, 1, 0));
        expectRightHalfShownOnlyAtFullThreshold(stencil, threshold);
    }
}

TEST_F(ClippingNodeDrawTest, ASpritesTransparentTexelsAreLeftOutBelowTheThreshold)
{
    // A 2 x 1 texture, opaque on the left and transparent on the right,
    // stretched over the window.
    const unsigned char texels[] = {255, 255, 255, 255, 255, 255, 255, 0};
    Held<Texture2D> texture(new Texture2D());
    ASSERT_TRUE(texture->initWithData(texels, sizeof texels, Texture2D::PixelFormat::RGBA8888, 2, 1, Size(2, 1)));
    texture->setAliasTexParameters();
    for (float threshold : {1.0f, 0.5f}) {
        Sprite* stencil = Sprite::createWithTexture(texture.get());
        ASSERT_NE(stencil, nullptr);
        stencil->setAnchorPoint(Vec2(0, 0));
        stencil->setScale(32, 64);
        expectRightHalfShownOnlyAtFullThreshold(stencil, threshold);
    }
}

TEST_F(ClippingNodeDrawTest, WithoutAStencilNothingShowsOrEverythingInverted)
{
    ClippingNode* clipper = ClippingNode::create();
    clipper->addChild(fill(Color4B(255, 0, 0, 255)));
    draw(clipper);
    EXPECT_EQ(quarters(), std::vector<Pixel>(4, kBlack));
    clipper->setInverted(true);
    draw(clipper);
    EXPECT_EQ(quarters(), std::vector<Pixel>(4, kRed));
}

}  // namespace
