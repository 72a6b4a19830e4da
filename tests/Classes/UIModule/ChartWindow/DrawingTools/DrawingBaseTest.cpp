// The tool base and the segment on a K-line view: anchoring by bar time and
// price, Shift snapping, the stored header, colour and width indices, the
// looks, the lock and the drags.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace {

// Adds to the drawing fixture a segment that is built by hand, so that a test can examine the tool
// itself without the manager's selection and mouse handling.
class DrawingBaseTest : public DrawingToolsTest {
protected:
    // A segment of the view's own, not in a manager.
    std::unique_ptr<DrawingLine> looseSegment(const Vec2& from, const Vec2& to)
    {
        auto segment = std::make_unique<DrawingLine>();
        segment->attachToView(view);
        // A point is stored as a bar time and a price, not as a screen position, so both pointers
        // are converted through the view first. The segment must be attached before relayout,
        // which works out the screen positions from the stored values.
        uint32_t time = 0;
        DrawingBase::timeAtX(view, from.x, kMinutes, &time);
        segment->addPoint(time, view->yToPrice(from.y), true);
        DrawingBase::timeAtX(view, to.x, kMinutes, &time);
        segment->addPoint(time, view->yToPrice(to.y), true);
        segment->relayout();
        return segment;
    }
};

}  // namespace

TEST_F(DrawingBaseTest, APointBeyondTheNewestBarIsAnchoredWholePeriodsAfterIt)
{
    const int newest = int(nodes.size()) - 1;
    DrawingBase* segment = drawSegment(DRAW_ARROW, at(float(newest - 5), 110), at(float(newest + 10), 120));
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->getPoints().size(), 2u);
    // Ten bars past the newest one make 9000 seconds, or 900 for each 15-minute bar. No bar exists
    // there, so the time is counted on from the last bar.
    EXPECT_EQ(segment->getPoints()[1].time, nodes.back()->time + 9000u);
    EXPECT_EQ(segment->getPoints()[0].time, timeOfBar(newest - 5));
    EXPECT_FLOAT_EQ(segment->getPoints()[1].barPosition, float(newest + 10));
    // Its screen point follows the view.
    EXPECT_NEAR(segment->getPoints()[1].position.x, at(float(newest + 10), 120).x, 0.01f);
    EXPECT_NEAR(segment->getPoints()[1].price, 120, 0.01f);
}

TEST_F(DrawingBaseTest, ShiftTurnsTheSecondPointOntoThirtyDegreeStepsAndKeepsTheDistance)
{
    // The angle goes to the nearest multiple of 30 degrees: a pointer at (100, 3) is about 1.7
    // degrees up and becomes level, one at 50 degrees becomes 60. The distance from the first
    // point is kept, so the second case ends 75 points, or five bars, to the right.
    DrawingBase::SetShiftKeyDown(true);
    const Vec2 first = at(10, 115);
    // Bars are 15 points apart: a distance of 150 and its 60-degree turn
    // fall onto bars.
    const float radians = 50 * 3.14159265f / 180;
    struct Case {
        Vec2 pointer;
        float degrees;
    };
    const Case cases[] = {{first + Vec2(100, 3), 0},
                          {first + Vec2(150 * std::cos(radians), 150 * std::sin(radians)), 60}};
    for (const Case& c : cases) {
        DrawingBase* segment = drawSegment(DRAW_ARROW, first, c.pointer);
        ASSERT_NE(segment, nullptr);
        const Vec2 expected = DrawingGeometry::rotateAround(first, first.distance(c.pointer), c.degrees);
        uint32_t time = 0;
        ASSERT_TRUE(DrawingBase::timeAtX(view, expected.x, kMinutes, &time));
        EXPECT_EQ(segment->getPoints()[1].time, time) << c.degrees;
        EXPECT_NEAR(segment->getPoints()[1].price, view->yToPrice(expected.y), 1e-3f) << c.degrees;
        if (c.degrees == 0) {
            // A level segment must have exactly the same price at both ends; a trip through screen
            // coordinates and back could leave a small difference, so this is no EXPECT_NEAR.
            EXPECT_EQ(segment->getPoints()[1].price, segment->getPoints()[0].price) << "level with the first";
        }
        // Both cases start at the same first point, so the finished segment is removed before the
        // next is drawn.
        tools->deleteSelected();
    }
}

TEST_F(DrawingBaseTest, TheHeaderCarriesTypeWidthColourAndFlags)
{
    std::unique_ptr<DrawingLine> segment = looseSegment(at(5, 110), at(9, 112));
    segment->setVisible(false);
    const std::string hidden = serialized(*segment);
    // Eight bytes of header are followed by eight for each of the two points, a time and a price
    // of four bytes each.
    ASSERT_EQ(hidden.size(), 8u + 2 * 8);
    // Byte 0 is the type, bytes 1 to 4 the width as a little-endian float (1.0), bytes 5 and 6 the
    // colour index 7. In the last byte 0x40 marks a hidden tool and the low bits hold the number
    // of points, 2. The explicit length is needed because the literal starts with zero bytes.
    EXPECT_EQ(hidden.substr(0, 8), std::string("\x00\x00\x00\x80\x3f\x07\x00\x42", 8));
    EXPECT_EQ(hidden.substr(8, 4), std::string(reinterpret_cast<const char*>(&segment->getPoints()[0].time), 4));

    segment->setVisible(true);
    segment->setLocked(true);
    segment->setLineWidthIndex(2);
    segment->setColorIndex(11);
    // Width index 2 is stored as the width 3.0, colour 11 as 0x0b, and the last byte is 0x80 for
    // the lock plus the 2 points; the hidden bit is gone again.
    EXPECT_EQ(serialized(*segment).substr(0, 8), std::string("\x00\x00\x00\x40\x40\x0b\x00\x82", 8));

    DrawingLine incomplete;
    EXPECT_TRUE(serialized(incomplete).empty()) << "an incomplete tool writes nothing";
}

TEST_F(DrawingBaseTest, ColourAndWidthIndicesAreCheckedAndNewToolsTakeTheCurrentOnes)
{
    DrawingLine segment;
    EXPECT_EQ(segment.getColorIndex(), 7);
    EXPECT_EQ(segment.getColor(), indicatorPaletteColor(7));
    // The setter of a tool refuses an index out of range and reports it, while the static setter
    // further down brings 12 back to 11.
    EXPECT_FALSE(segment.setColorIndex(12));
    EXPECT_EQ(segment.getColorIndex(), 7) << "an index above 11 leaves the tool as it was";
    EXPECT_EQ(segment.getColor(), indicatorPaletteColor(7));
    EXPECT_TRUE(segment.setColorIndex(0));
    EXPECT_EQ(segment.getColor(), indicatorPaletteColor(0));

    // The width is the index plus one, held between 1 and 3, so -1 acts like 0 and 3 like 2.
    const std::pair<int, float> widths[] = {{-1, 1.0f}, {0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 3.0f}};
    for (const auto& [index, width] : widths) {
        segment.setLineWidthIndex(index);
        EXPECT_EQ(segment.getLineWidth(), width) << index;
    }

    DrawingBase::setCurrentColorIndex(12);
    EXPECT_EQ(DrawingBase::getCurrentColorIndex(), 11);
    // The current colour and width are shared by the class and read when a tool is constructed,
    // which is why a new segment is made after setting them.
    DrawingBase::setCurrentLineWidthIndex(5);
    DrawingLine next;
    EXPECT_EQ(next.getColorIndex(), 11);
    EXPECT_EQ(next.getLineWidth(), 3.0f);
}

TEST_F(DrawingBaseTest, ASegmentIsHitAlongItsLengthButNotOnItsEnds)
{
    std::unique_ptr<DrawingLine> segment = looseSegment(at(5, 110), at(15, 110));
    const Vec2 a = segment->getPoints()[0].position;
    const Vec2 b = segment->getPoints()[1].position;
    ASSERT_NEAR(a.y, b.y, 1e-3f);
    const Vec2 middle = (a + b) / 2;
    // The reach across the line lies between 19 and 21 points, measured here straight up from the
    // middle.
    EXPECT_TRUE(segment->hitTest(middle + Vec2(0, 19)));
    EXPECT_FALSE(segment->hitTest(middle + Vec2(0, 21)));
    EXPECT_FALSE(segment->hitTest(a)) << "the end is found through its control point";
    // Picking tries the control points too and remembers the one it found as the dragged point, so
    // an end that hitTest leaves out can still be grabbed.
    EXPECT_TRUE(segment->pickAt(a));
    EXPECT_EQ(segment->getDraggedPoint(), &segment->getPoints()[0]);
    EXPECT_FALSE(segment->hitTest(b + Vec2(5, 0)));
}

TEST_F(DrawingBaseTest, ALockedToolShowsItsPointsButNoHandleAndDoesNotMove)
{
    DrawingBase* segment = drawSegment(DRAW_RAY, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    Sprite* handle = segment->getCloseButton();
    ASSERT_NE(handle, nullptr) << "a finished tool with a handle has it";
    EXPECT_TRUE(segment->isSelectedLookShown());
    EXPECT_TRUE(handle->isVisible());
    // The handle sits halfway between the two control points, on the line itself.
    const Vec2 middle = (at(5, 110) + at(15, 120)) / 2;
    EXPECT_NEAR(handle->getPositionX(), middle.x, 1e-3f);
    EXPECT_NEAR(handle->getPositionY(), middle.y, 1e-3f);

    // Button 3 of the property bar locks the selected tool, which is the one just drawn.
    tools->onPropertyBarButton(3);
    ASSERT_TRUE(segment->isLocked());
    EXPECT_FALSE(handle->isVisible());
    for (const DrawingCtrlPoint& point : segment->getPoints())
        EXPECT_TRUE(point.sprite->isVisible());

    // A copy of the points, so that the comparison below is not made against the live list.
    const std::vector<DrawingCtrlPoint> before = segment->getPoints();
    // A press on a locked tool is still taken, on the line as well as on a control point; it is
    // the drag after it that is refused. Calling dragPoint directly must fail too, as the lock
    // does not depend on the manager.
    EXPECT_TRUE(tools->onMouseDown(handle->getPosition()));
    EXPECT_FALSE(tools->onDrag(handle->getPosition() + Vec2(30, 30)));
    EXPECT_TRUE(tools->onMouseDown(before[0].position));
    EXPECT_FALSE(tools->onDrag(before[0].position + Vec2(30, 30)));
    EXPECT_FALSE(segment->dragPoint(timeOfBar(1), 100));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(segment->getPoints()[i].time, before[i].time);
        EXPECT_EQ(segment->getPoints()[i].price, before[i].price);
    }
}

TEST_F(DrawingBaseTest, TheHandleDragsTheWholeShapeByWholeBarsAndAPointAlone)
{
    DrawingBase* segment = drawSegment(DRAW_RAY, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    // Pressing the handle arms a drag of the whole shape, and the drag moves both points by the
    // same bars and price. Three bars of 15 points and a rise of 3 take bars 5 and 15 to 8 and 18,
    // and prices 110 and 120 to 113 and 123.
    ASSERT_TRUE(tools->onMouseDown(segment->getCloseButton()->getPosition()));
    EXPECT_TRUE(segment->isShapeDragArmed());
    const float up = view->priceToY(113) - view->priceToY(110);
    EXPECT_TRUE(tools->onDrag(segment->getCloseButton()->getPosition() + Vec2(3 * 15, up)));
    tools->onMouseUp(segment->getCloseButton()->getPosition());
    EXPECT_EQ(segment->getPoints()[0].time, timeOfBar(8));
    EXPECT_EQ(segment->getPoints()[1].time, timeOfBar(18));
    EXPECT_NEAR(segment->getPoints()[0].price, 113, 0.01f);
    EXPECT_NEAR(segment->getPoints()[1].price, 123, 0.01f);
    const Vec2 middle = (at(8, 113) + at(18, 123)) / 2;
    EXPECT_NEAR(segment->getCloseButton()->getPositionX(), middle.x, 0.01f);
    EXPECT_NEAR(segment->getCloseButton()->getPositionY(), middle.y, 0.01f);
    EXPECT_TRUE(tools->isChanged());

    // The press decides what moves: on a control point it grabs that point alone, so the first one
    // stays at bar 8.
    ASSERT_TRUE(tools->onMouseDown(segment->getPoints()[1].position));
    EXPECT_TRUE(tools->onDrag(at(25, 130)));
    EXPECT_EQ(segment->getPoints()[0].time, timeOfBar(8)) << "only the grabbed point moves";
    EXPECT_EQ(segment->getPoints()[1].time, timeOfBar(25));
    EXPECT_NEAR(segment->getPoints()[1].price, 130, 0.01f);
}

TEST_F(DrawingBaseTest, ThePriceAtFortyFiveDegreesRisesAsFarAsTheTimeGoes)
{
    std::unique_ptr<DrawingLine> segment = looseSegment(at(10, 110), at(20, 110));
    const float y = segment->getPoints()[0].position.y;
    // Four bars of 15 points.
    EXPECT_NEAR(segment->priceAt45Degrees(timeOfBar(14), 150), view->yToPrice(y + 60), 1e-3f);
    EXPECT_NEAR(segment->priceAt45Degrees(timeOfBar(14), 90), view->yToPrice(y - 60), 1e-3f);
    EXPECT_NEAR(segment->priceAt45Degrees(timeOfBar(6), 150), view->yToPrice(y + 60), 1e-3f);
    DrawingLine unattached;
    // Without a view there is no scale to convert with, and the price comes back as it was given.
    EXPECT_EQ(unattached.priceAt45Degrees(timeOfBar(14), 150), 150);
}

TEST_F(DrawingBaseTest, HoverAndSelectedLooksShowThePointsAndTheirImages)
{
    DrawingBase* segment = drawSegment(DRAW_RAY, at(5, 110), at(15, 120));
    ASSERT_NE(segment, nullptr);
    // A press on an empty spot, far above the ray, drops the selection that drawing the tool left
    // behind; otherwise the selected look would hide what hovering does.
    tools->onMouseDown(at(30, 200));
    ASSERT_EQ(tools->getCurrentTool(), nullptr);
    EXPECT_FALSE(segment->isSelectedLookShown());
    EXPECT_FALSE(segment->getPoints()[0].sprite->isVisible());
    EXPECT_FALSE(segment->getCloseButton()->isVisible());

    // Bar 10 at 115 is halfway along the ray, so the pointer is on its line.
    tools->onHover(at(10, 115));
    EXPECT_TRUE(segment->isHoverLookShown());
    EXPECT_TRUE(segment->getPoints()[0].sprite->isVisible());
    EXPECT_TRUE(segment->getCloseButton()->isVisible());
    tools->onHover(at(30, 200));
    EXPECT_FALSE(segment->isHoverLookShown());
    EXPECT_FALSE(segment->getPoints()[1].sprite->isVisible());
}
