// Scroll views drawn into real windows and read back: the content shows
// only inside the view, through the scissor of the window it is drawn in.

#include "engine/director/ColourWindowFixture.h"

#include "engine/core/ChangeMark.h"
#include "engine/extension/ScrollView.h"
#include "engine/renderer/Renderer.h"

using namespace engine;
using engine::extension::ScrollView;

namespace {

class ClippingProbe : public ScrollView {
public:
    static ClippingProbe* create(float x, float y, float width, float height)
    {
        auto* view = new ClippingProbe();
        view->initWithViewSize(Size(width, height), nullptr);
        view->setContentSize(Size(width, height));
        view->setPosition(x, y);
        view->autorelease();
        return view;
    }
    using ScrollView::m_clippingToBounds;
};


using ScrollViewDrawTest = ColourWindowTest;

}  // namespace

TEST_F(ScrollViewDrawTest, ContentShowsOnlyInsideTheView)
{
    ClippingProbe* view = ClippingProbe::create(10, 10, 20, 20);
    view->addChild(colour(kGreen, -10, -10, 64, 64));
    scene->addChild(view);
    director->drawScene();

    expectShownOnlyInsideTheBox(kGreen, kGreen);
}

TEST_F(ScrollViewDrawTest, WithClippingOffTheScissorIsNotTouched)
{
    ClippingProbe* view = ClippingProbe::create(10, 10, 20, 20);
    view->m_clippingToBounds = false;
    view->addChild(colour(kGreen, -10, -10, 64, 64));
    scene->addChild(view);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 64);
    director->drawScene();

    EXPECT_EQ(pixelAt(40, 40), kGreen);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 64, 64}));
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(ScrollViewDrawTest, ANestedViewClipsToBothAndTheOuterBoxComesBack)
{
    // Outer view 40 x 40: blue behind, the inner view over (20, 20)..(60, 60)
    // with green, then red along the left edge of the whole window.
    ClippingProbe* outer = ClippingProbe::create(0, 0, 40, 40);
    outer->addChild(colour(kBlue, 0, 0, 64, 64), -1);
    ClippingProbe* inner = ClippingProbe::create(20, 20, 40, 40);
    inner->addChild(colour(kGreen, -20, -20, 64, 64));
    outer->addChild(inner, 0);
    outer->addChild(colour(kRed, 0, 0, 10, 64), 1);
    scene->addChild(outer);
    director->drawScene();

    EXPECT_EQ(pixelAt(30, 30), kGreen);
    EXPECT_EQ(pixelAt(39, 39), kGreen);
    EXPECT_EQ(pixelAt(15, 15), kBlue);
    // Neither view reaches beyond the outer one.
    EXPECT_EQ(pixelAt(50, 50), kBlack);
    EXPECT_EQ(pixelAt(30, 45), kBlack);
    // After the inner view the outer box is in force again: red inside it,
    // none above it.
    EXPECT_EQ(pixelAt(5, 5), kRed);
    EXPECT_EQ(pixelAt(5, 50), kBlack);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// A frame drawn again where it changed counts only what the view lets
// through: content moving where the view hides it draws nothing again, and
// content moving into it is drawn again inside the view only.
TEST_F(ScrollViewDrawTest, ContentMovingWhereTheViewHidesItDrawsNothingAgain)
{
    ClippingProbe* view = ClippingProbe::create(10, 10, 20, 20);
    view->addChild(colour(kBlue, 0, 0, 20, 20));
    LayerColor* hidden = colour(kGreen, 30, 0, 10, 10);
    view->addChild(hidden);
    scene->addChild(view);
    // The first frame's settings differ from the next: the second is drawn
    // whole too.
    director->drawScene();
    ChangeMark::mark();
    director->drawScene();
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_NE(renderer, nullptr);

    hidden->setPosition(30, 10);
    director->drawScene();
    EXPECT_TRUE(renderer->getDrawnBoxes().empty());

    hidden->setPosition(15, 15);
    director->drawScene();
    ASSERT_FALSE(renderer->getDrawnBoxes().empty());
    for (const PixelBox& box : renderer->getDrawnBoxes())
        EXPECT_TRUE(box.x0 >= 9 && box.y0 >= 9 && box.x1 <= 31 && box.y1 <= 31)
            << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1;
    EXPECT_EQ(pixelAt(27, 27), kGreen);
    EXPECT_EQ(pixelAt(20, 20), kBlue);
    EXPECT_EQ(pixelAt(33, 33), kBlack);
}

TEST_F(ScrollViewDrawTest, AViewOutsideTheOuterBoxShowsNothing)
{
    ClippingProbe* outer = ClippingProbe::create(0, 0, 20, 20);
    ClippingProbe* inner = ClippingProbe::create(30, 30, 20, 20);
    inner->addChild(colour(kGreen, -30, -30, 64, 64));
    outer->addChild(inner);
    scene->addChild(outer);
    director->drawScene();

    // Its content covers the outer box too, but none of it may show there.
    EXPECT_EQ(pixelAt(5, 5), kBlack);
    EXPECT_EQ(pixelAt(35, 35), kBlack);
    EXPECT_EQ(pixelAt(25, 5), kBlack);
}

// A frame drawn again only inside a box (here x 0 to 32) clips a view to
// that box; a view whose left edge lies at a fraction of a pixel, at the
// interface scales 1 and 2, still fills the box to its last column instead
// of leaving a seam there.
TEST_F(ScrollViewDrawTest, AViewAtAFractionalPlaceFillsTheBoxToItsLastColumn)
{
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Node* holder = Node::create();
        holder->setScale(scale);
        ClippingProbe* view = ClippingProbe::create(10.75f / scale, 10 / scale, 40 / scale, 20 / scale);
        view->addChild(colour(kGreen, -10, -10, 64, 64));
        holder->addChild(view);
        scene->addChild(holder);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 32, 64);
        director->drawScene();

        EXPECT_EQ(pixelAt(31, 20), kGreen) << "a seam at the box's edge";
        EXPECT_EQ(pixelAt(11, 20), kGreen);
        EXPECT_NE(pixelAt(32, 20), kGreen) << "beyond the box";
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 32, 64})) << "the box comes back";
        glDisable(GL_SCISSOR_TEST);
        holder->removeFromParent();
    }
}

TEST_F(ScrollViewDrawTest, AViewWithoutAWindowOfItsOwnClipsThroughTheMainOne)
{
    ClippingProbe* view = ClippingProbe::create(10, 10, 20, 20);
    view->addChild(colour(kGreen, -10, -10, 64, 64));
    ASSERT_EQ(view->getGLView(), nullptr);
    Renderer* renderer = director->getRendererForView(mainView);
    renderer->clear();
    view->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    renderer->render();

    EXPECT_EQ(pixelAt(15, 15), kGreen);
    EXPECT_EQ(pixelAt(40, 40), kBlack);
}
