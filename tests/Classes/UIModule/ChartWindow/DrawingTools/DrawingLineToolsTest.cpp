// The line tools: the channel's third point, the horizontal and vertical
// lines spanning the view and grabbed along their length, the polygonal
// line's end, the arrow's head, the ray's reach, and every line rebuilt
// from its stored record.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHorizontalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingParallelLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygonalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRay.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingVerticalLine.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"

#include <cmath>

using namespace engine;

namespace {

// Tools are placed here through the manager's own hover and press calls instead of being built
// directly, so each placed tool has gone through the same steps as one drawn by a pointer. Tests
// then read its points, shape and stored bytes.
class DrawingLineToolsTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the line tools are installed before a test body
        // can call place().
        DrawingToolsTest::SetUp();
        DrawingLineTools::install();
    }

    // A tool of the type placed by presses at the points, the pointer moving
    // to each first.
    DrawingBase* place(int type, const std::vector<Vec2>& points)
    {
        // A type the manager refuses gives a null pointer, so callers assert the result before
        // using it. Callers also cast it statically, which makes the type passed here and the
        // class cast to a pair that must match.
        if (!tools->startDrawing(type))
            return nullptr;
        // Taken before the first press, so the pointer still names this tool after the last press
        // has ended the placing.
        DrawingBase* tool = tools->getCurrentTool();
        for (const Vec2& point : points) {
            tools->onHover(point);
            tools->onMouseDown(point);
        }
        // The tool may still be unfinished: a polygonal line of fewer than 24 points stays in the
        // placing state until onTipConfirm().
        return tool;
    }

    std::vector<std::string> noticeKeys() const
    {
        // Stays empty when no reminder panel exists; the panel is only fetched once exists() has
        // said so.
        std::vector<std::string> keys;
        if (RemindManagerPanel::exists())
            for (RemindPanel* remind : RemindManagerPanel::getInstance()->getReminds())
                keys.push_back(remind->getKey());
        return keys;
    }
};

void expectNear(const Vec2& a, const Vec2& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

}  // namespace

TEST_F(DrawingLineToolsTest, TheChannelsThirdPointSitsOnTheVerticalThroughTheMiddleOfTheFirstTwo)
{
    // The first two points lie at bars 4 and 14, so the third, clicked at bar 20, is shown at the
    // x halfway between them while its stored time remains bar 20.
    auto* channel = static_cast<DrawingParallelLine*>(place(DRAW_PARALLEL_LINE, {at(4, 110), at(14, 120), at(20, 125)}));
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->isValid());
    const std::vector<DrawingCtrlPoint>& points = channel->getPoints();
    const Vec2 middle = (points[0].position + points[1].position) * 0.5f;
    EXPECT_NEAR(points[2].position.x, middle.x, 0.01f);
    EXPECT_EQ(points[2].time, timeOfBar(20)) << "only its screen position moves";
    // The width is signed, from the centre line to the third point. It is added at one corner and
    // subtracted at the opposite one, so the band reaches equally far on both sides of the centre
    // line.
    const float width = points[2].position.y - middle.y;
    expectNear(channel->getBand()[0], points[0].position + Vec2(0, width), "upper start");
    expectNear(channel->getBand()[2], points[1].position - Vec2(0, width), "lower end");
    EXPECT_TRUE(channel->hitTest(middle));
    EXPECT_FALSE(channel->hitTest(middle + Vec2(0, std::fabs(width) + 5)));
    ASSERT_NE(channel->getCloseButton(), nullptr);
    expectNear(channel->getCloseButton()->getPosition(), middle, "the handle");

    // Point 2 dragged aside and down: the centre line stays, the width follows.
    const Vec2 first = points[0].position;
    // The pick has to succeed before the drag, because it chooses which point onDrag() moves.
    // Point 0 was copied beforehand, as points refers to the channel's live list and would show
    // any change on both sides of the comparison.
    ASSERT_TRUE(channel->pickAt(points[2].position));
    tools->onDrag(at(30, 130));
    expectNear(channel->getPoints()[0].position, first, "point 0 stays");
    EXPECT_NEAR(channel->getPoints()[2].position.x, middle.x, 0.01f);
    // Only the height of the drag counts: the new width is the y of price 130 less that of the
    // middle, and the sideways move to bar 30 is dropped.
    EXPECT_NEAR(channel->getBand()[0].y - first.y, at(30, 130).y - middle.y, 0.01f);
}

TEST_F(DrawingLineToolsTest, AHorizontalLineSpansTheViewAndIsGrabbedAnywhereAlongIt)
{
    // Built on its own, without the manager, to show the end before and after a view size is set.
    DrawingHorizontalLine line;
    EXPECT_EQ(line.getEndX(), 9999) << "before the view's size is known";
    line.setViewSize(Size(800, 600));
    EXPECT_EQ(line.getEndX(), 800);

    auto* placed = static_cast<DrawingHorizontalLine*>(place(DRAW_HORIZONTAL_LINE, {at(5, 110)}));
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->isValid());
    EXPECT_EQ(placed->getEndX(), 1000);
    EXPECT_EQ(placed->getCloseButton(), nullptr) << "no handle";
    const float y = placed->getPoints()[0].position.y;
    // The pointer is twenty bars away from the placed point, so only the distance to the line
    // decides: 21 off misses and 19 off grabs.
    EXPECT_FALSE(placed->pickAt(Vec2(at(25, 110).x, y + 21)));
    ASSERT_TRUE(placed->pickAt(Vec2(at(25, 110).x, y - 19)));
    // Picking alone already moves the time from bar 5 to bar 25, before any drag. The price stays
    // at 110 although the pointer was 19 off the line.
    EXPECT_EQ(placed->getPoints()[0].time, timeOfBar(25)) << "the point jumps to the bar under the pointer";
    EXPECT_NEAR(placed->getPoints()[0].price, 110, 0.01f);
    EXPECT_NE(placed->getDraggedPoint(), nullptr);
}

TEST_F(DrawingLineToolsTest, AVerticalLineIsGrabbedAnywhereBesideItAndTakesThePointersPrice)
{
    auto* line = static_cast<DrawingVerticalLine*>(place(DRAW_VERTICAL_LINE, {at(10, 110)}));
    ASSERT_NE(line, nullptr);
    const float x = line->getPoints()[0].position.x;
    EXPECT_FALSE(line->pickAt(Vec2(x + 21, at(10, 130).y)));
    // The reverse of the horizontal line: the pick takes the pointer's price, from 110 to 130, and
    // keeps the time at bar 10 despite the 19 aside.
    ASSERT_TRUE(line->pickAt(Vec2(x + 19, at(10, 130).y)));
    EXPECT_NEAR(line->getPoints()[0].price, 130, 0.05f);
    EXPECT_EQ(line->getPoints()[0].time, timeOfBar(10));
}

TEST_F(DrawingLineToolsTest, APolygonalLineEndsOnItsTwentyFourthPoint)
{
    // Bars 2 to 25 with prices cycling through 100, 105 and 110, so neighbouring points always
    // differ. No confirmation follows; the 24th press itself must finish the line.
    std::vector<Vec2> clicks;
    for (int i = 0; i < 24; ++i)
        clicks.push_back(at(float(i) + 2, 100.0f + float(i % 3) * 5));
    DrawingBase* line = place(DRAW_POLYGONAL_LINE, clicks);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isValid());
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    const std::string bytes = serialized(*line);
    ASSERT_GE(bytes.size(), 8u);
    // The low six bits of the eighth byte hold the point count. With an 8-byte header and 8 bytes
    // for each point, 24 points take 200 bytes.
    EXPECT_EQ(uint8_t(bytes[7]) & 0x3f, 24);
    EXPECT_EQ(bytes.size(), 8u + 24 * 8);
}

TEST_F(DrawingLineToolsTest, APolygonalLineIsConfirmedOnlyWithTwoPlacedPoints)
{
    DrawingBase* line = place(DRAW_POLYGONAL_LINE, {at(3, 105)});
    ASSERT_NE(line, nullptr);
    // After one press and a hover the list holds two points, but only one is placed. Its size
    // alone therefore does not tell whether the line may be confirmed.
    tools->onHover(at(8, 110));
    ASSERT_EQ(line->getPoints().size(), 2u) << "the pointer's point follows";
    tools->onTipConfirm();
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing) << "one point is no line";
    EXPECT_FALSE(line->isValid());
    // The refused confirmation must also leave a notice, which is looked up by its key.
    const std::vector<std::string> keys = noticeKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "moreThan2Point"), keys.end());

    // The second press fixes the following point and the next hover adds a third. Confirming drops
    // that one, so two points are kept and 24 bytes are stored.
    tools->onMouseDown(at(8, 110));
    tools->onHover(at(12, 100));
    tools->onTipConfirm();
    EXPECT_TRUE(line->isValid());
    EXPECT_EQ(line->getPoints().size(), 2u) << "the pointer's point goes";
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    EXPECT_EQ(serialized(*line).size(), 8u + 2 * 8);
}

TEST_F(DrawingLineToolsTest, AnArrowsHeadStrokesAreTwentyPixelsAtTheTip)
{
    auto* arrow = static_cast<DrawingArrow*>(place(DRAW_ARROW, {at(4, 104), at(16, 116)}));
    ASSERT_NE(arrow, nullptr);
    const Vec2 tail = arrow->getPoints()[0].position;
    const Vec2 tip = arrow->getPoints()[1].position;
    // The unit vector from the tip back along the shaft. Its dot product with a stroke, divided by
    // the stroke's length, gives the cosine of the angle between them, expected to be pi / 2 - 1,
    // about 0.571 radians or 32.7 degrees.
    const Vec2 back = (tail - tip).getNormalized();
    for (int i = 0; i < 2; ++i) {
        const Vec2 stroke = arrow->getHeadEnds()[i] - tip;
        EXPECT_NEAR(stroke.length(), 20, 0.01f);
        const float cosine = (stroke.x * back.x + stroke.y * back.y) / stroke.length();
        EXPECT_NEAR(std::acos(cosine), float(M_PI / 2 - 1), 0.001f);
    }
    // Both strokes would pass the angle check on the same side too, but their ends would then
    // coincide. On opposite sides they are about 21.6 apart.
    const Vec2 sides = arrow->getHeadEnds()[0] - arrow->getHeadEnds()[1];
    EXPECT_GT(sides.length(), 20) << "one stroke on either side of the shaft";
}

TEST_F(DrawingLineToolsTest, ARayReachesFarBeyondItsSecondPoint)
{
    // Both points share a price, so the ray runs level and its whole length of 99999, measured
    // from the first point, shows in x.
    auto* ray = static_cast<DrawingRay*>(place(DRAW_RAY, {at(4, 104), at(8, 104)}));
    ASSERT_NE(ray, nullptr);
    const Vec2 start = ray->getPoints()[0].position;
    EXPECT_NEAR(ray->getFarEnd().x - start.x, 99999, 0.5f);
    EXPECT_NEAR(ray->getFarEnd().y, start.y, 0.01f);
    // Bar 35 lies far past the second point at bar 8 and still hits, while 30 behind the start
    // does not: the ray extends one way only.
    EXPECT_TRUE(ray->hitTest(Vec2(at(35, 104).x, start.y + 5)));
    EXPECT_FALSE(ray->hitTest(Vec2(start.x - 30, start.y)));
}

// Each line tool written and read back as a record becomes the same tool
// again, with its lock and visibility; a record with other points does not.
TEST_F(DrawingLineToolsTest, EveryLineToolIsRebuiltFromItsRecord)
{
    // wrongCount is a number of points from which the type must not be rebuilt.
    struct Case {
        int type;
        std::vector<Vec2> clicks;
        size_t wrongCount;
    };
    const Case cases[] = {
        {DRAW_HORIZONTAL_LINE, {at(3, 104)}, 2},
        {DRAW_VERTICAL_LINE, {at(4, 104)}, 2},
        {DRAW_RAY, {at(3, 104), at(9, 110)}, 1},
        {DRAW_ARROW, {at(3, 104), at(9, 110)}, 3},
        {DRAW_PARALLEL_LINE, {at(3, 104), at(9, 110), at(6, 120)}, 2},
        {DRAW_POLYGONAL_LINE, {at(3, 104), at(9, 110), at(12, 100)}, 1},
    };
    for (const Case& c : cases) {
        DrawingBase* tool = place(c.type, c.clicks);
        ASSERT_NE(tool, nullptr) << c.type;
        // Of these types only the polygonal line is still open after its clicks and needs the
        // confirmation.
        if (!tool->isValid())
            tools->onTipConfirm();
        ASSERT_TRUE(tool->isValid()) << c.type;
        tool->setLocked(true);
        tool->setVisible(false);
        const std::string bytes = serialized(*tool);
        // Declared before the stream, so the bytes outlive the packet that reads them.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        CCmdPacket stream;
        stream.initWithBuffer(copy.data(), int32_t(copy.size()), false);
        DrawingToolRecord record;
        ASSERT_TRUE(DrawingRecordStream::read(stream, record)) << c.type;
        // The id is set by hand after the read, and the rebuilt tool must take it over from the
        // record.
        record.id = 10000042;
        std::unique_ptr<DrawingBase> rebuilt(tools->createToolFromRecord(record));
        ASSERT_NE(rebuilt, nullptr) << c.type;
        EXPECT_EQ(rebuilt->getType(), c.type);
        EXPECT_TRUE(rebuilt->isValid()) << c.type;
        EXPECT_TRUE(rebuilt->isLocked()) << c.type;
        EXPECT_FALSE(rebuilt->isVisible()) << c.type;
        EXPECT_EQ(rebuilt->getId(), 10000042u);
        EXPECT_EQ(serialized(*rebuilt), bytes) << c.type;

        // Resizing cuts the list or fills it with copies of the first point, so the count is what
        // makes the record unfit: 1 becomes 2 for a horizontal line, 3 becomes 2 for a channel.
        record.points.resize(c.wrongCount, record.points[0]);
        EXPECT_EQ(tools->createToolFromRecord(record), nullptr) << c.type << " with " << c.wrongCount << " points";
        tools->deselectAll();
    }
}

TEST_F(DrawingLineToolsTest, AnAlertLinesRecordStaysARecord)
{
    // Two points are present, yet no tool may come of this type; the caller gets null and keeps
    // the record.
    DrawingToolRecord record;
    record.type = DRAW_PRICE_ALERT;
    record.points.resize(2);
    EXPECT_EQ(tools->createToolFromRecord(record), nullptr);
}
