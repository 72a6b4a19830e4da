/*
 * Draws clipping layouts into a 64 x 64 view and compares its quarters, listed as top left, top
 * right, bottom left, bottom right. The fills are large enough to cover the view, so a black
 * quarter was clipped away. The tests also look at the GL state, which a draw has to leave as it
 * found it.
 */
#include "engine/renderer/QuarterDrawFixture.h"

#include "engine/ui/Layout.h"

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

Layout* clipping(Layout::ClippingType type, float x, float y, float width, float height)
{
    Layout* layout = Layout::create();
    layout->setClippingType(type);
    layout->setClippingEnabled(true);
    layout->setPosition(Vec2(x, y));
    layout->setContentSize(Size(width, height));
    return layout;
}

using LayoutDrawTest = QuarterDrawTest;

TEST_F(LayoutDrawTest, ALayoutShowsItsChildrenOnlyInsideItsBoxByEitherKindOfClipping)
{
    for (auto type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
        Layout* layout = clipping(type, 0, 0, 32, 64);
        layout->addChild(fill(Color4B(255, 0, 0, 255)));
        draw(layout);
        EXPECT_EQ(quarters(), (std::vector<Pixel>{kRed, kBlack, kRed, kBlack})) << int(type);
        // Either test left on would go on cutting whatever is drawn next.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << int(type);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << int(type);

        // Switched off, it shows them whole.
        layout->setClippingEnabled(false);
        draw(layout);
        EXPECT_EQ(quarters(), (std::vector<Pixel>{kRed, kRed, kRed, kRed})) << int(type);
    }
}

TEST_F(LayoutDrawTest, NestedLayoutsClipToBothBoxes)
{
    for (auto innerType : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
        // The outer one keeps the left half, the inner one the top half.
        Layout* outer = clipping(Layout::ClippingType::SCISSOR, 0, 0, 32, 64);
        outer->addChild(fill(Color4B(255, 0, 0, 255)));
        Layout* inner = clipping(innerType, 0, 32, 64, 32);
        // Once moved, the blue also reaches below the inner box, so an inner layout that failed to
        // clip would turn the lower left quarter blue.
        inner->addChild(fill(Color4B(0, 0, 255, 255)));
        // The fill sits at the inner layout's origin: move it back down.
        inner->getChildren().at(0)->setPosition(Vec2(0, -32));
        outer->addChild(inner, 1);
        draw(outer);
        EXPECT_EQ(quarters(), (std::vector<Pixel>{kBlue, kBlack, kRed, kBlack})) << int(innerType);
    }
}

TEST_F(LayoutDrawTest, AScissorBoxThatWasOnBeforeIsPutBack)
{
    // This box cuts nothing off the view, yet differs from the layout's 32 x 32, which shows
    // whether the old one came back.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 64);
    Layout* layout = clipping(Layout::ClippingType::SCISSOR, 0, 0, 32, 32);
    layout->addChild(fill(Color4B(255, 0, 0, 255)));
    draw(layout);
    EXPECT_EQ(quarters(), (std::vector<Pixel>{kBlack, kBlack, kRed, kBlack}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 64, 64}));
    // GL state outlives the test, so it is reset by hand.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace
