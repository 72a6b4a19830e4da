// The bar-and-time, price and combined ranges on a K-line view of
// 15-minute bars.

#include "ShapeToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDataPriceRange.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

using RangeTest = ShapeToolsTest;

// The cast is unchecked, so it is right only for tools of the three range types. A null from place
// stays null through it, which is why the tests check for null after the cast and not before.
DrawingDataRange* asRange(DrawingBase* tool)
{
    return static_cast<DrawingDataRange*>(tool);
}

}  // namespace

TEST_F(RangeTest, TheRangeTextCountsBarsAndTimeBetweenThePoints)
{
    struct Case {
        float from;
        float to;
        const char* text;
    };
    // With 15-minute bars the time is the bar count times 15: 28 bars are 420 minutes, shown as
    // 7h, 3 bars are 45m, and 9 bars are 135 minutes, shown as 2h 15m. The first two cases swap
    // the ends and expect the same text, so the count carries no sign. Two points on one bar give
    // an empty text.
    const Case cases[] = {
        {2, 30, "28 bars, 7h"},
        {30, 2, "28 bars, 7h"},
        {10, 13, "3 bars, 45m"},
        // Beyond the newest bar the time goes on by whole periods.
        {36, 45, "9 bars, 2h 15m"},
        {5, 5, ""},
    };
    for (const Case& c : cases) {
        DrawingDataRange* range = asRange(place(DRAW_DATA_RANGE, {at(c.from, 110), at(c.to, 120)}));
        ASSERT_NE(range, nullptr);
        ASSERT_NE(range->getRangeLabel(), nullptr);
        EXPECT_EQ(range->getRangeLabel()->getString(), c.text) << c.from << " to " << c.to;
        EXPECT_EQ(range->getPriceLabel(), nullptr);
        // Each pass removes its range, so the next case is placed on a view without it.
        tools->deleteTool(range);
    }
}

TEST_F(RangeTest, AnEmptyRangeTextLeavesABoxTenPixelsWide)
{
    DrawingDataRange* range = asRange(place(DRAW_DATA_RANGE, {at(5, 110), at(5, 120)}));
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->getBox(), nullptr);
    EXPECT_EQ(range->getRangeLabel()->getString(), "");
    // The width is the label's width plus 10 pixels, as the combined box below also shows. An
    // empty text has no width, so the 10 pixels are what remains.
    EXPECT_FLOAT_EQ(range->getBox()->getContentSize().width, 10);
}

TEST_F(RangeTest, ThePriceTextIsTheDifferenceAndItsShareOfTheSecondPrice)
{
    // The difference is the second price less the first, and its share is taken of the second
    // price. From 100 to 110 that is 10 / 110 = 9.09%, and from 110 to 100 it is -10 / 100 =
    // -10.00%. The same move therefore has a different share in each direction.
    for (const auto& [from, to, text] : std::vector<std::tuple<float, float, std::string>>{
             {100, 110, "10(9.09%)"}, {110, 100, "-10(-10.00%)"}}) {
        DrawingDataRange* range = asRange(place(DRAW_PRICE_RANGE, {at(10, from), at(20, to)}));
        ASSERT_NE(range, nullptr);
        ASSERT_NE(range->getPriceLabel(), nullptr);
        EXPECT_EQ(range->getRangeLabel(), nullptr) << "the price range has no range label";
        EXPECT_EQ(range->getPriceLabel()->getString(), text);
        tools->deleteTool(range);
    }
}

TEST_F(RangeTest, TheBoxHangsUnderTheLowerEdgeWhicheverPointIsLower)
{
    for (bool swapped : {false, true}) {
        const Vec2 low = at(10, 100);
        const Vec2 high = at(20, 120);
        // Both passes use the same two corners and change only which one is pressed first, so a
        // box tied to the first or the second point would fail one of them.
        auto* range = static_cast<DrawingPriceRange*>(
            place(DRAW_PRICE_RANGE, swapped ? std::vector<Vec2>{high, low} : std::vector<Vec2>{low, high}));
        ASSERT_NE(range, nullptr);
        const Vec2 box = range->getBox()->getPosition();
        EXPECT_NEAR(box.x, (low.x + high.x) / 2, 0.01f);
        // y grows upwards here, so the smaller y of the two points is the lower edge, and the box
        // is placed 3 pixels beneath it.
        EXPECT_NEAR(box.y, std::min(range->getPoints()[0].position.y, range->getPoints()[1].position.y) - 3, 0.01f);
        const auto& arrow = range->getPriceArrow();
        // arrow[0] is the tail and arrow[1] the tip. Unswapped, the second point is the high one
        // and the arrow points up; swapped, it points down. arrow[2] is an end of the head, 12
        // pixels from the tip.
        EXPECT_EQ(arrow[1].y > arrow[0].y, !swapped) << "the tip at the second point";
        EXPECT_NEAR(arrow[2].distance(arrow[1]), 12, 0.01f);
        tools->deleteTool(range);
    }
}

TEST_F(RangeTest, TheCombinedBoxShowsThePriceAboveTheBarsAndTime)
{
    DrawingDataRange* range = asRange(place(DRAW_DATA_PRICE_RANGE, {at(2, 100), at(30, 110)}));
    ASSERT_NE(range, nullptr);
    Label* price = range->getPriceLabel();
    Label* bars = range->getRangeLabel();
    ASSERT_NE(price, nullptr);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(price->getString(), "10(9.09%)");
    EXPECT_EQ(bars->getString(), "28 bars, 7h");
    const Size box = range->getBox()->getContentSize();
    // The wider of the two labels sets the width, with the same 10 pixels added, and the heights
    // add up without a gap. A change of font or text moves both sides of these checks together.
    EXPECT_FLOAT_EQ(box.width, std::max(price->getContentSize().width, bars->getContentSize().width) + 10);
    EXPECT_FLOAT_EQ(box.height, price->getContentSize().height + bars->getContentSize().height);
    EXPECT_GT(price->getPosition().y, box.height / 2);
    EXPECT_LT(bars->getPosition().y, box.height / 2);
}

TEST_F(RangeTest, RangesAreHitInsideTheirRectangleAndHideTheirBoxWithThem)
{
    for (int type : {int(DRAW_DATA_RANGE), int(DRAW_PRICE_RANGE), int(DRAW_DATA_PRICE_RANGE)}) {
        DrawingDataRange* range = asRange(place(type, {at(10, 100), at(20, 110)}));
        ASSERT_NE(range, nullptr);
        EXPECT_TRUE(range->hitTest(at(15, 105))) << type;
        EXPECT_FALSE(range->hitTest(at(21, 105))) << type;
        range->setVisible(false);
        EXPECT_FALSE(range->getBox()->isVisible());
        range->setVisible(true);
        EXPECT_TRUE(range->getBox()->isVisible());

        // It starts as true so that the check below passes only when recordOf has written false.
        // Two points make a stored form of 8 + 8 * 2 = 24 bytes, and a flag byte would be the
        // 25th.
        bool trailing = true;
        const DrawingToolRecord record = recordOf(serialized(*range), &trailing);
        EXPECT_EQ(record.points.size(), 2u);
        EXPECT_FALSE(trailing) << "nothing follows the points";
        // The rebuilt tool is not among the manager's tools, so the test owns and frees it, while
        // the placed range goes through deleteTool. Equal box sizes show that a range made from a
        // record lays its labels out without any pointer events.
        std::unique_ptr<DrawingBase> copy(DrawingToolTypes::makeFromRecord(*view, record));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(asRange(copy.get())->getBox()->getContentSize(), range->getBox()->getContentSize());
        tools->deleteTool(range);
    }
}

TEST_F(RangeTest, TheBoxShowsOnlyOnceBothPointsArePlaced)
{
    // The box exists from the start of the drawing and only its visibility changes: hidden before
    // the first press, still hidden after it, and shown once a hover supplies the second point,
    // before that point is pressed.
    ASSERT_TRUE(tools->startDrawing(DRAW_DATA_PRICE_RANGE));
    DrawingDataRange* range = asRange(tools->getCurrentTool());
    ASSERT_NE(range->getBox(), nullptr);
    EXPECT_FALSE(range->getBox()->isVisible()) << "no box at the view's corner before the first point";
    tools->onMouseDown(at(10, 100));
    EXPECT_FALSE(range->getBox()->isVisible());
    tools->onHover(at(20, 110));
    EXPECT_TRUE(range->getBox()->isVisible()) << "the pending second point gives it a place";
}
