// The ellipse and circle, the two rectangles, the polygon and the
// highlighter on a K-line view of 15-minute bars.

#include "ShapeToolsFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCircle.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHighlighter.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNoSideRect.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygon.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Adds to the shape fixture what these tests share: a Shift state cleared at the end, since it is
// static and would reach the next test, a zoom that lays the tools out again, and a ready ellipse.
class ShapeTest : public ShapeToolsTest {
protected:
    void TearDown() override
    {
        DrawingBase::SetShiftKeyDown(false);
        ShapeToolsTest::TearDown();
    }

    // Zooms the view and lays every tool out again, as the view does.
    void zoomTo(float zoom)
    {
        zoomAt(zoom);
        for (DrawingBase* tool : tools->getTools())
            tool->relayout();
    }

    DrawingCircle* ellipse()
    {
        // The first two points are the ends of one axis, the third sets the other. The third press
        // is at bar 15, midway between the ends, but the prices 110 and 114 tilt the first axis,
        // so the press is not on the perpendicular and the tool has to move its point there.
        return static_cast<DrawingCircle*>(place(DRAW_CIRCLE, {at(10, 110), at(20, 114), at(15, 135)}));
    }
};

// The second half axis over the first, b / a, which is the value an ellipse stores. It needs a
// first axis with some length.
float ratioOf(const DrawingCircle& tool)
{
    return tool.getAxes().y / tool.getAxes().x;
}

}  // namespace

// ---- ellipse and circle

TEST_F(ShapeTest, AnEllipseTakesThreeClicksAndKeepsItsSecondAxisOnPointTwo)
{
    DrawingCircle* tool = ellipse();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isValid());
    EXPECT_FALSE(tool->isCircle());
    EXPECT_FALSE(tool->isTouched()) << "its point step is its own";
    ASSERT_EQ(tool->getOutline().size(), 79u);
    const auto& p = tool->getPoints();
    const Vec2 centre = (p[0].position + p[1].position) / 2;
    // The axes are half lengths: x runs from the centre to either end of the first axis, y from
    // the centre to point 2.
    EXPECT_NEAR(tool->getAxes().x, p[1].position.distance(centre), 0.01f);
    EXPECT_NEAR(p[2].position.distance(centre), tool->getAxes().y, 0.01f);
    const Vec2 side = p[2].position - centre;
    const Vec2 axis = p[1].position - centre;
    // Perpendicular vectors have a dot product of zero. The tolerance is 1 because the product is
    // of two pixel lengths, which magnifies small rounding.
    EXPECT_NEAR(side.x * axis.x + side.y * axis.y, 0, 1) << "point 2 is on the other axis";
    EXPECT_TRUE(tool->hitTest(centre));
    // No point of an ellipse is further from its centre than its longer half axis, so a + b away
    // is outside however the shape is tilted.
    EXPECT_FALSE(tool->hitTest(centre + Vec2(0, tool->getAxes().y + tool->getAxes().x)));
}

TEST_F(ShapeTest, ShiftAtTheSecondClickMakesACircleSavedWithTwoPointsAndTheByteOne)
{
    auto* tool = static_cast<DrawingCircle*>(placeCircle(*tools, at(10, 110), at(20, 110)));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isValid());
    EXPECT_TRUE(tool->isCircle());
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    // Both points have the price 110, so the diameter is level and 10 bars long, which makes the
    // radius 5 bar spacings.
    EXPECT_NEAR(tool->getRadius(), 5 * view->getBarSpacing(), 0.01f) << "the points are a diameter's ends";

    // It starts as false, so the check below needs recordOf to have found a byte after the points:
    // 8 + 8 * 2 = 24 bytes and the flag as the 25th.
    bool trailing = false;
    const DrawingToolRecord record = recordOf(serialized(*tool), &trailing);
    EXPECT_EQ(record.type, DRAW_CIRCLE);
    EXPECT_EQ(record.points.size(), 2u);
    EXPECT_TRUE(trailing);
    EXPECT_TRUE(record.extra);

    std::unique_ptr<DrawingBase> loaded(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(loaded, nullptr);
    auto* circle = static_cast<DrawingCircle*>(loaded.get());
    EXPECT_TRUE(circle->isValid());
    EXPECT_TRUE(circle->isCircle());
    // Comparing the bytes also covers the circle flag, which a rebuilt tool has to write out
    // again.
    EXPECT_EQ(serialized(*circle), serialized(*tool));
}

TEST_F(ShapeTest, AnEllipseSavedAndLoadedAgainHasTheSameShape)
{
    DrawingCircle* tool = ellipse();
    ASSERT_NE(tool, nullptr);
    bool trailing = false;
    const DrawingToolRecord record = recordOf(serialized(*tool), &trailing);
    ASSERT_EQ(record.points.size(), 3u);
    EXPECT_TRUE(trailing);
    EXPECT_FALSE(record.extra);
    // Only the third point's price field is used this way; the first two keep real prices. Loading
    // gets b back as the ratio times the first half axis, so the shape returns without a price for
    // point 2.
    EXPECT_FLOAT_EQ(record.points[2].price, ratioOf(*tool)) << "point 2's price holds b / a";
    EXPECT_EQ(record.points[0].price, tool->getPoints()[0].price);

    std::unique_ptr<DrawingBase> loaded(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(loaded, nullptr);
    const auto* copy = static_cast<const DrawingCircle*>(loaded.get());
    ASSERT_TRUE(copy->isValid());
    EXPECT_NEAR(copy->getAxes().x, tool->getAxes().x, 0.01f);
    EXPECT_NEAR(copy->getAxes().y, tool->getAxes().y, 0.01f);
    ASSERT_EQ(copy->getOutline().size(), tool->getOutline().size());
    for (size_t i = 0; i < copy->getOutline().size(); ++i)
        EXPECT_LT(copy->getOutline()[i].distance(tool->getOutline()[i]), 0.05f) << i;
    EXPECT_EQ(serialized(*copy), serialized(*tool));
}

// Two rules meet here. A zoom scales both axes together and so keeps b / a, while dragging an end
// of the first axis changes a and leaves b as it is in pixels, so the ratio changes then.
TEST_F(ShapeTest, ZoomingKeepsTheEllipsesRatioAndDraggingPointZeroKeepsB)
{
    DrawingCircle* tool = ellipse();
    ASSERT_NE(tool, nullptr);
    const float ratio = ratioOf(*tool);
    zoomTo(9);
    EXPECT_NEAR(ratioOf(*tool), ratio, 0.001f);

    const float b = tool->getAxes().y;
    const Vec2 from = tool->getPoints()[0].position;
    tools->onMouseDown(from);
    ASSERT_NE(tool->getDraggedPoint(), nullptr);
    // The drag goes 3 bars to the left and 40 pixels up, so the first axis changes both its length
    // and its tilt while b has to stay.
    tools->onDrag(from + Vec2(-3 * view->getBarSpacing(), 40));
    tools->onMouseUp(from + Vec2(-3 * view->getBarSpacing(), 40));
    EXPECT_NE(tool->getPoints()[0].position, from);
    EXPECT_NEAR(tool->getAxes().y, b, 0.01f) << "b stays in pixels";

    const Vec2 point2 = tool->getPoints()[2].position;
    tools->onMouseDown(point2);
    ASSERT_EQ(tool->getDraggedPoint(), &tool->getPoints()[2]);
    // The target lies on the line from the centre through point 2, half its distance further out,
    // so b should grow to about one and a half times its size. The check asks only for more than
    // one pixel.
    tools->onDrag(point2 + (point2 - (tool->getPoints()[0].position + tool->getPoints()[1].position) / 2) * 0.5f);
    EXPECT_GT(tool->getAxes().y, b + 1) << "dragging point 2 outwards sets b";
}

TEST_F(ShapeTest, APressAnywhereWithinTheCirclesRadiusOfItsHandleGrabsTheWholeCircle)
{
    auto* tool = static_cast<DrawingCircle*>(placeCircle(*tools, at(10, 110), at(20, 110)));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->getCloseButton(), nullptr);
    // The close button sits at the circle's centre and serves as its handle.
    const Vec2 centre = tool->getCloseButton()->getPosition();
    const float radius = tool->getRadius();
    // With a radius above 60, the press at radius - 2 is more than 58 pixels from the handle's
    // centre, so the test reaches well away from the button itself.
    ASSERT_GT(radius, 60);

    EXPECT_TRUE(tool->pickAt(centre + Vec2(0, radius - 2)));
    EXPECT_TRUE(tool->isShapeDragArmed());
    EXPECT_EQ(tool->getDraggedPoint(), nullptr);
    // A miss also has to disarm the shape drag that the pick before it armed, or a later drag
    // would move the circle.
    EXPECT_FALSE(tool->pickAt(centre + Vec2(0, radius + 25)));
    EXPECT_FALSE(tool->isShapeDragArmed());
    // The diameter is level, so this press is 10 pixels outside the circle. It has to take the
    // point and not the whole shape.
    EXPECT_TRUE(tool->pickAt(tool->getPoints()[1].position + Vec2(10, 0))) << "the points still grab";
    EXPECT_EQ(tool->getDraggedPoint(), &tool->getPoints()[1]);
}

TEST_F(ShapeTest, StoredEllipsesRebuildOnlyWithThreePointsOrTwoAndTheCircleByte)
{
    DrawingToolRecord record;
    record.type = DRAW_CIRCLE;
    for (int i = 0; i < 2; ++i) {
        DrawingCtrlPoint point;
        point.time = timeOfBar(10 + 5 * i);
        point.price = 110;
        record.points.push_back(point);
    }
    // Without the circle flag two points describe only one axis. The same record is then tried
    // with the flag set, and once more with the flag but a single point, which is refused again.
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, record), nullptr)
        << "an ellipse that could never complete stays a record";
    record.extra = true;
    std::unique_ptr<DrawingBase> circle(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isValid());
    record.points.resize(1);
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, record), nullptr);
}

TEST_F(ShapeTest, AFlatStoredEllipseWritesItsRatioBackUnchanged)
{
    DrawingToolRecord record;
    record.type = DRAW_CIRCLE;
    // The first two points share one bar and one price, so the first half axis has zero length and
    // b / a cannot be worked out. The 0.4 read from the record has to be kept and written back as
    // it was.
    for (float price : {110.0f, 110.0f, 0.4f}) {
        DrawingCtrlPoint point;
        point.time = timeOfBar(10);
        point.price = price;
        record.points.push_back(point);
    }
    std::unique_ptr<DrawingBase> loaded(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(loaded, nullptr);
    const DrawingToolRecord again = recordOf(serialized(*loaded));
    ASSERT_EQ(again.points.size(), 3u);
    EXPECT_FLOAT_EQ(again.points[2].price, 0.4f) << "its first axis has no length to take the ratio";
}

// ---- rectangles

TEST_F(ShapeTest, ASquareDrawnWithShiftIsAsHighAsItsBarsAreWide)
{
    // One pointer price is above the first corner's 110 and one below, so the square is tried in
    // both directions.
    for (float pointerPrice : {125.0f, 95.0f}) {
        ASSERT_TRUE(tools->startDrawing(DRAW_RECT));
        DrawingBase* tool = tools->getCurrentTool();
        tools->onMouseDown(at(10, 110));
        // Shift goes down after the first press and before the hover, so it is held both while the
        // second corner follows the pointer and when it is pressed.
        DrawingBase::SetShiftKeyDown(true);
        tools->onHover(at(20, pointerPrice));
        tools->onMouseDown(at(20, pointerPrice));
        tools->onMouseUp(at(20, pointerPrice));
        DrawingBase::SetShiftKeyDown(false);
        ASSERT_TRUE(tool->isValid());
        const Vec2 a = tool->getPoints()[0].position;
        const Vec2 b = tool->getPoints()[1].position;
        EXPECT_NEAR(b.x - a.x, 10 * view->getBarSpacing(), 0.01f);
        // The second corner keeps its bar, and its height gives way: 10 bars across means 10 bar
        // spacings up or down, whatever price the pointer was at.
        EXPECT_NEAR(std::fabs(b.y - a.y), 10 * view->getBarSpacing(), 0.05f) << pointerPrice;
        EXPECT_EQ(b.y > a.y, pointerPrice > 110) << "towards the pointer";
        tools->deleteTool(tool);
    }
}

TEST_F(ShapeTest, ARectangleIsHitInsideAndStoresItsTwoCornersOnly)
{
    for (int type : {int(DRAW_RECT), int(DRAW_NO_SIDE_RECT)}) {
        DrawingBase* tool = place(type, {at(10, 110), at(20, 120)});
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->hitTest(at(15, 115))) << type;
        EXPECT_FALSE(tool->hitTest(at(25, 115))) << type;
        // It starts as true so that only a value written by recordOf can satisfy the check.
        bool trailing = true;
        const DrawingToolRecord record = recordOf(serialized(*tool), &trailing);
        EXPECT_EQ(record.type, type);
        EXPECT_EQ(record.points.size(), 2u);
        EXPECT_FALSE(trailing) << "no byte after the points";
        tools->deleteTool(tool);
    }
}

TEST_F(ShapeTest, TheRectangleWithoutOutlineTakesSkinColourFiveAtEverySkinStep)
{
    DrawingBase* tool = place(DRAW_NO_SIDE_RECT, {at(10, 110), at(20, 120)});
    ASSERT_NE(tool, nullptr);
    const Color4F skin = Color4F::fromColor3B(SkinDataBase::getCurColor(5), 1);
    EXPECT_EQ(tool->getColor(), skin) << "the manager's skin step at its start";
    // A different colour is set first, and seen to be different, so that the last check proves
    // applySkin put the skin colour back. For this type a chosen colour does not survive a skin
    // step.
    ASSERT_TRUE(tool->setColorIndex(2));
    EXPECT_NE(tool->getColor(), skin);
    tool->applySkin();
    EXPECT_EQ(tool->getColor(), skin);
}

// ---- polygon

TEST_F(ShapeTest, AClickNearPointZeroClosesThePolygonAndAddsNoPoint)
{
    // Three presses leave the polygon open, as it has to be closed or confirmed before it is
    // valid.
    auto* polygon = static_cast<DrawingPolygon*>(place(DRAW_POLYGON, {at(10, 110), at(20, 110), at(15, 120)}));
    ASSERT_NE(polygon, nullptr);
    EXPECT_FALSE(polygon->isValid());
    EXPECT_TRUE(polygon->isOpen());
    // This is about 11 pixels from point zero, so the click need not hit the point exactly to
    // close the shape.
    const Vec2 nearZero = at(10, 110) + Vec2(10, 5);
    tools->onHover(nearZero);
    tools->onMouseDown(nearZero);
    tools->onMouseUp(nearZero);
    ASSERT_TRUE(polygon->isValid());
    EXPECT_EQ(polygon->getPoints().size(), 3u);
    // The list holds three entries for each triangle, and a polygon of three corners fills with a
    // single one.
    EXPECT_EQ(polygon->getTriangles().size(), 3u) << "one triangle";
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_TRUE(polygon->hitTest(at(15, 113)));
    EXPECT_EQ(recordOf(serialized(*polygon)).points.size(), 3u);
}

TEST_F(ShapeTest, APolygonOfFewerThanThreePlacedPointsNeverFinishes)
{
    auto* polygon = static_cast<DrawingPolygon*>(place(DRAW_POLYGON, {at(10, 110), at(20, 110)}));
    ASSERT_NE(polygon, nullptr);
    tools->onHover(at(15, 120));
    ASSERT_EQ(polygon->getPoints().size(), 3u) << "two placed and the pending one";
    // canFinish does more than ask: when it agrees, it drops the pending point and completes the
    // polygon. Here only two points are placed, so it refuses and has to leave everything as it
    // was.
    EXPECT_FALSE(polygon->canFinish()) << "refused with moreThan3Point";
    EXPECT_FALSE(polygon->isValid());
    EXPECT_EQ(polygon->getPoints().size(), 3u) << "the pending point stays with the pointer";
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing);

    // Nor does a click back on point zero close a polygon of two points.
    const Vec2 nearZero = at(10, 110) + Vec2(5, 0);
    tools->onHover(nearZero);
    // With two points placed this press does not close the shape but counts as an ordinary third
    // point. That is why the next hover leaves three placed points and a pending one, and
    // canFinish succeeds.
    tools->onMouseDown(nearZero);
    EXPECT_FALSE(polygon->isValid());

    tools->onHover(at(15, 125));
    EXPECT_TRUE(polygon->canFinish()) << "three placed points";
    EXPECT_TRUE(polygon->isValid());
    EXPECT_EQ(polygon->getPoints().size(), 3u) << "the pending point went";
}

TEST_F(ShapeTest, TheTwentyFourthClickFinishesThePolygon)
{
    std::vector<Vec2> points;
    // The bars move on by one and the prices alternate between 105 and 125, so the points form a
    // zigzag leading away from point zero and no click closes the polygon before the limit is
    // reached.
    for (int i = 0; i < DrawingPolygon::kMostPoints; ++i)
        points.push_back(at(2.0f + float(i), i % 2 == 0 ? 105.0f : 125.0f));
    auto* polygon = static_cast<DrawingPolygon*>(place(DRAW_POLYGON, points));
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->isValid());
    EXPECT_EQ(polygon->getPoints().size(), size_t(DrawingPolygon::kMostPoints));
    EXPECT_EQ(recordOf(serialized(*polygon)).points.size(), size_t(DrawingPolygon::kMostPoints));
}

TEST_F(ShapeTest, AStoredPolygonRebuildsFinishedWithItsPointsEvenWhenOneLiesOnPointZero)
{
    DrawingToolRecord record;
    record.type = DRAW_POLYGON;
    // The last point is on the same bar as point zero and one price unit above it. As a click it
    // could be taken for closing the shape; from a record it has to stay a corner of its own.
    for (const auto& [bar, price] : std::vector<std::pair<int, float>>{{10, 110}, {20, 110}, {15, 120}, {10, 111}}) {
        DrawingCtrlPoint point;
        point.time = timeOfBar(bar);
        point.price = price;
        record.points.push_back(point);
    }
    std::unique_ptr<DrawingBase> polygon(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->isValid());
    EXPECT_EQ(polygon->getPoints().size(), 4u) << "no close test while loading";
    EXPECT_NE(polygon->getCloseButton(), nullptr);
    // Two points cannot make a polygon, so the record is refused, just as two placed points cannot
    // finish one.
    record.points.resize(2);
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, record), nullptr);
}

// ---- highlighter

TEST_F(ShapeTest, AStrokeOfThreePointsHasFiveVerticesAndIsNeitherFinishedNorPicked)
{
    // The stroke is used on its own, without a view or a manager, so only its own point handling
    // is tested.
    DrawingHighlighter stroke;
    stroke.addPoint(100, 100, true);
    stroke.addPoint(110, 104, true);
    stroke.addPoint(120, 100, true);
    // The middle of each pair of neighbouring points is added between them, so n points give 2n -
    // 1 vertices: 3 points and 2 middles here. The first middle is ((100 + 110) / 2, (100 + 104) /
    // 2) = (105, 102).
    ASSERT_EQ(stroke.getVertices().size(), 5u);
    EXPECT_EQ(stroke.getVertices()[1], Vec2(105, 102)) << "the middle between two points";
    // Unlike the polygon's, this canFinish only answers: the stroke is long enough, yet it stays
    // unfinished and cannot be hovered.
    EXPECT_TRUE(stroke.canFinish());
    EXPECT_FALSE(stroke.isValid());
    EXPECT_FALSE(stroke.hoverTest(Vec2(100, 100)));
    EXPECT_FALSE(stroke.isSaveable());
}

TEST_F(ShapeTest, AReleaseFinishesALongStrokeAndTheHandleMovesIt)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_HIGHLIGHTER));
    auto* stroke = static_cast<DrawingHighlighter*>(tools->getCurrentTool());
    tools->onMouseDown(Vec2(100, 100));
    for (int i = 1; i <= 4; ++i)
        tools->onDrag(Vec2(100.0f + 20 * float(i), i % 2 == 0 ? 100.0f : 130.0f));
    // The press and four drags make 5 points, so there are 2 * 5 - 1 = 9 vertices.
    EXPECT_EQ(stroke->getVertices().size(), 9u);
    tools->onMouseUp(Vec2(180, 100));
    ASSERT_TRUE(stroke->isValid());
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing) << "the next stroke begins";
    EXPECT_NE(tools->getCurrentTool(), stroke);
    ASSERT_NE(stroke->getCloseButton(), nullptr);
    // The ends of the zigzag are (100, 100) and (180, 100), and the handle sits halfway between
    // them.
    EXPECT_EQ(stroke->getCloseButton()->getPosition(), Vec2(140, 100)) << "between the leftmost and rightmost";
    EXPECT_TRUE(stroke->hoverTest(Vec2(125, 128)));

    // The release has already begun another stroke, so a press now would draw. Escape returns the
    // manager to idle, and the next press can pick the finished stroke.
    tools->onKey(DrawingToolManager::kEscapeKey);
    ASSERT_EQ(tools->getState(), DrawingToolManager::kIdle);
    tools->onMouseDown(Vec2(142, 101));
    ASSERT_EQ(tools->getCurrentTool(), stroke);
    EXPECT_TRUE(stroke->isHandleGrabbed());
    // The press was 2 pixels right of and 1 above the handle's centre. The stroke moves by the
    // pointer's travel, (10, 30), and does not jump to the pointer, so its first vertex goes from
    // (100, 100) to (110, 130) and the handle from (140, 100) to (150, 130).
    tools->onDrag(Vec2(152, 131));
    EXPECT_EQ(stroke->getVertices().front(), Vec2(110, 130));
    EXPECT_EQ(stroke->getCloseButton()->getPosition(), Vec2(150, 130));
    EXPECT_EQ(serialized(*stroke), "") << "never saved";
}
