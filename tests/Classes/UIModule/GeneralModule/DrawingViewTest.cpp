// Drawing views, line nodes and triangles drawn into a real window and read
// back: the scissor clip of a view, nested and mirrored views, the order of
// unsorted children around the view's own drawing, and the primitives.

#include "engine/director/ColourWindowFixture.h"

#include "Classes/UIModule/GeneralModule/DrawLineNode.h"
#include "Classes/UIModule/GeneralModule/DrawTriangle.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

namespace {

// A view of the size at the position whose own drawing covers the whole
// window in the colour.
class FillingView : public DrawingView {
public:
    static FillingView* create(float x, float y, float width, float height, const Color4F& colour)
    {
        auto* view = new FillingView();
        view->init();
        view->autorelease();
        view->setViewSize(int(width), int(height));
        view->setPosition(x, y);
        view->m_colour = colour;
        return view;
    }

    void onDraw(const Mat4& transform, uint32_t /*flags*/) override
    {
        if (m_colour.a == 0)
            return;
        m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
        DrawPrimitives::drawSolidRect(Vec2(-100, -100), Vec2(100, 100), m_colour);
        m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }

private:
    Color4F m_colour{0, 0, 0, 0};
};


using DrawingViewTest = ColourWindowTest;

}  // namespace

TEST_F(DrawingViewTest, OwnDrawingAndChildrenShowOnlyInsideTheView)
{
    FillingView* view = FillingView::create(10, 10, 20, 20, Color4F(0, 1, 0, 1));
    view->addChild(colour(kBlue, 15, -10, 64, 64));
    scene->addChild(view);
    director->drawScene();

    expectShownOnlyInsideTheBox(kGreen, kBlue);
}

TEST_F(DrawingViewTest, WithClippingDisabledTheChildrenDrawOutside)
{
    FillingView* view = FillingView::create(10, 10, 20, 20, Color4F(0, 0, 0, 0));
    view->setClippingEnabled(false);
    view->addChild(colour(kGreen, -10, -10, 64, 64));
    scene->addChild(view);
    director->drawScene();

    EXPECT_EQ(pixelAt(40, 40), kGreen);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DrawingViewTest, AViewOutsideTheOuterBoxDrawsNothingAndTheOuterBoxStays)
{
    // The outer view (0, 0, 20, 20) holds an inner view at (30, 30) that
    // misses it, then red over the whole window.
    FillingView* outer = FillingView::create(0, 0, 20, 20, Color4F(0, 0, 0, 0));
    FillingView* inner = FillingView::create(30, 30, 20, 20, Color4F(0, 1, 0, 1));
    outer->addChild(inner, 0);
    outer->addChild(colour(kRed, 0, 0, 64, 64), 1);
    scene->addChild(outer);
    director->drawScene();

    EXPECT_EQ(pixelAt(40, 40), kBlack);
    EXPECT_EQ(pixelAt(25, 25), kBlack);
    EXPECT_EQ(pixelAt(10, 10), kRed);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DrawingViewTest, NestedViewsClipToTheOverlap)
{
    FillingView* outer = FillingView::create(0, 0, 40, 40, Color4F(0, 0, 1, 1));
    FillingView* inner = FillingView::create(20, 20, 40, 40, Color4F(0, 1, 0, 1));
    outer->addChild(inner);
    scene->addChild(outer);
    director->drawScene();

    EXPECT_EQ(pixelAt(30, 30), kGreen);
    EXPECT_EQ(pixelAt(10, 10), kBlue);
    EXPECT_EQ(pixelAt(50, 50), kBlack);
    EXPECT_EQ(pixelAt(30, 45), kBlack);
}

TEST_F(DrawingViewTest, AMirroredViewClipsToTheSameScreenRectangle)
{
    // Mirrored in x about its origin at 40: the box runs from 20 to 40.
    FillingView* view = FillingView::create(40, 10, 20, 20, Color4F(0, 1, 0, 1));
    view->setScaleX(-1);
    scene->addChild(view);
    director->drawScene();

    EXPECT_EQ(pixelAt(21, 15), kGreen);
    EXPECT_EQ(pixelAt(39, 15), kGreen);
    EXPECT_EQ(pixelAt(18, 15), kBlack);
    EXPECT_EQ(pixelAt(41, 15), kBlack);
}

TEST_F(DrawingViewTest, ChildrenAreVisitedInTheOrderTheyStand)
{
    // A child with z -1 added after one with z 0 stands behind it in the
    // list: it comes after the view's own drawing, so its red covers the
    // green of the view.
    FillingView* view = FillingView::create(0, 0, 40, 40, Color4F(0, 1, 0, 1));
    Node* zero = Node::create();
    view->addChild(zero, 0);
    view->addChild(colour(kRed, 0, 0, 20, 20), -1);
    scene->addChild(view);
    director->drawScene();

    EXPECT_EQ(pixelAt(10, 10), kRed);
    EXPECT_EQ(pixelAt(30, 30), kGreen);
}

TEST_F(DrawingViewTest, LinesOfTwoOrMorePointsAreDrawnInTheirColours)
{
    DrawingView* view = DrawingView::create();
    view->setViewSize(64, 64);
    DrawLineNode* lines = DrawLineNode::create();
    PolylineRecord horizontal;
    horizontal.points = {Vec2(4, 10.5f), Vec2(60, 10.5f)};
    horizontal.colour = Color4F(0, 1, 0, 1);
    horizontal.width = 1;
    PolylineRecord bent;
    bent.points = {Vec2(20.5f, 20), Vec2(20.5f, 40), Vec2(50, 40.5f)};
    bent.colour = Color4F(0, 0, 1, 1);
    bent.width = 1;
    PolylineRecord single;
    single.points = {Vec2(5, 50)};
    single.colour = Color4F(1, 0, 0, 1);
    lines->addLine(&horizontal);
    lines->addLine(&bent);
    lines->addLine(&bent);
    lines->addLine(&single);
    view->addChild(lines);
    scene->addChild(view);
    director->drawScene();

    EXPECT_EQ(pixelAt(30, 10)[1], 255);
    EXPECT_EQ(pixelAt(20, 30)[2], 255);
    EXPECT_GT(pixelAt(35, 40)[2], 128);
    // Open: no closing segment from the last point back to the first.
    EXPECT_EQ(pixelAt(35, 30), kBlack);
    EXPECT_EQ(pixelAt(5, 50), kBlack);
}

TEST_F(DrawingViewTest, TrianglesFillTheirAreaOnly)
{
    EXPECT_EQ(DrawTriangle::create(nullptr), nullptr);

    std::vector<Vec2> points = {Vec2(0, 0), Vec2(40, 0), Vec2(0, 40), Vec2(50, 50), Vec2(60, 50), Vec2(60, 60)};
    DrawTriangle* triangles = DrawTriangle::create(&points);
    ASSERT_NE(triangles, nullptr);
    triangles->setFillColor(Color4F(0, 1, 0, 1));
    scene->addChild(triangles);
    std::vector<Vec2> none;
    scene->addChild(DrawTriangle::create(&none));
    director->drawScene();

    EXPECT_EQ(pixelAt(5, 5), kGreen);
    EXPECT_EQ(pixelAt(30, 30), kBlack);
    EXPECT_EQ(pixelAt(58, 52), kGreen);
    EXPECT_EQ(pixelAt(52, 58), kBlack);
}
