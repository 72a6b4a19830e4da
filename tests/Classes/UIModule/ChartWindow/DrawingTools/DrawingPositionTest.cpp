// The long and short position tools: placing with two clicks, the four
// points kept consistent, the zones by direction and inversion, the result
// walked over the bars, the labels and the stored form.

#include "MarkToolsFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLongPos.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// Exercises the position tools by two routes: clicks and hovers through the manager, and
// position(), which builds a tool straight from a four-point record and lays it out so that a test
// can read it at once. Both routes end in the same four points, addressed by index throughout: 0
// the entry, 1 the end, 2 the upper price, 3 the lower. Upper and lower name sides of the entry,
// not roles: the target is the upper price of a long position and the lower price of a short one.
const Color4F kRed(0.7f, 0.1f, 0.1f, 0.15f);
const Color4F kGreen(0.0f, 0.7f, 0.1f, 0.15f);

class DrawingPositionTest : public MarkToolsTest {
protected:
    // A position of the type rebuilt from its four points: the entry and
    // the end at the entry price, then the upper and lower prices.
    std::unique_ptr<DrawingLongPos> position(int type, int entryBar, int endBar, float entry, float upper,
                                             float lower)
    {
        DrawingToolRecord record;
        record.type = type;
        record.id = 10000001;
        // The order of this list is the stored order of the points, and the upper and lower prices
        // share the entry's time.
        for (const auto& [bar, price] : {std::pair<int, float>{entryBar, entry}, {endBar, entry},
                                         {entryBar, upper}, {entryBar, lower}}) {
            DrawingCtrlPoint point;
            point.time = timeOfBar(bar);
            point.price = price;
            record.points.push_back(point);
        }
        // The cast passes a null on, so a record that makes no tool reaches the caller as an empty
        // pointer; the tests assert on it before use.
        auto* tool = dynamic_cast<DrawingLongPos*>(DrawingToolTypes::makeFromRecord(*view, record));
        if (tool != nullptr)
            tool->relayout();
        return std::unique_ptr<DrawingLongPos>(tool);
    }

    static std::string text(FrameLabel* label) { return label->getLabel()->getString(); }
};

}  // namespace

TEST_F(DrawingPositionTest, TwoClicksPlaceTheEntryAndTheSpanWithTargetAndStopAroundIt)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_LONG_POSITION));
    auto* tool = dynamic_cast<DrawingLongPos*>(tools->getCurrentTool());
    ASSERT_NE(tool, nullptr);
    tools->onMouseDown(at(10, 112));
    ASSERT_EQ(tool->getPoints().size(), 1u);
    // Read back from the tool instead of assuming the clicked 112, so the exact comparisons below
    // do not depend on the conversion from the screen position.
    const float entry = tool->getPoints()[0].price;
    // Target and stop start 30% of the visible price range away from the entry: a range of 50
    // would put them 15 above and 15 below.
    const float offset = 0.3f * (view->getVisibleHigh() - view->getVisibleLow());
    // Two hovers show that the later one moves the provisional end from bar 15 to bar 22 and adds
    // no further points.
    for (int bar : {15, 22}) {
        tools->onHover(at(float(bar), 130));
        ASSERT_EQ(tool->getPoints().size(), 4u);
        EXPECT_EQ(tool->getPoints()[1].time, timeOfBar(bar));
        EXPECT_EQ(tool->getPoints()[1].price, entry) << "the end keeps the entry price";
        EXPECT_FALSE(tool->isValid());
    }
    EXPECT_NEAR(tool->getPoints()[2].price, entry + offset, 1e-3f);
    EXPECT_NEAR(tool->getPoints()[3].price, entry - offset, 1e-3f);
    EXPECT_EQ(tool->getPoints()[2].time, timeOfBar(10));
    // Bar 25 differs from the last hovered bar 22, so the end must come from the click itself.
    tools->onMouseDown(at(25, 100));
    EXPECT_TRUE(tool->isValid());
    EXPECT_EQ(tool->getPoints()[1].time, timeOfBar(25));
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    // The finished tool stays the current one although the manager is idle again, which is why its
    // labels show below until it is deselected.
    EXPECT_EQ(tools->getCurrentTool(), tool);
    ASSERT_NE(tool->getCloseButton(), nullptr);
    // Entry and end have one price, so their midpoint puts the button on the entry line, halfway
    // along the span.
    EXPECT_EQ(tool->getCloseButton()->getPosition(), (tool->getPoints()[0].position + tool->getPoints()[1].position) / 2);
    EXPECT_FALSE(tool->isTouched()) << "a position is never touched";

    EXPECT_TRUE(text(tool->getEntryLabel()).size() > 0);
    EXPECT_TRUE(tool->getEntryLabel()->isVisible()) << "selected";
    tools->selectTool(nullptr, false);
    EXPECT_FALSE(tool->getEntryLabel()->isVisible());
    EXPECT_FALSE(tool->getLowerPriceLabel()->isVisible());
    tool->showHoverLook(true);
    EXPECT_TRUE(tool->getUpperLabel()->isVisible()) << "hovered";
}

TEST_F(DrawingPositionTest, MovingTheEntryCarriesTargetAndStopAndTheEndKeepsTheEntryPrice)
{
    std::unique_ptr<DrawingLongPos> tool = position(DRAW_LONG_POSITION, 10, 20, 112, 118, 109);
    ASSERT_NE(tool, nullptr);
    // pickAt chooses which point the following dragPoint moves, so each drag here needs its own
    // pick first.
    ASSERT_TRUE(tool->pickAt(tool->getPoints()[0].position));
    // The entry rises by 8, from 112 to 120, and both offsets are kept: 118 becomes 126 and 109
    // becomes 117.
    ASSERT_TRUE(tool->dragPoint(timeOfBar(12), 120));
    EXPECT_EQ(tool->getPoints()[1].price, 120);
    EXPECT_EQ(tool->getPoints()[1].time, timeOfBar(20));
    for (int i : {2, 3})
        EXPECT_EQ(tool->getPoints()[size_t(i)].time, timeOfBar(12)) << i;
    EXPECT_FLOAT_EQ(tool->getPoints()[2].price, 126);
    EXPECT_FLOAT_EQ(tool->getPoints()[3].price, 117);

    // The target moved alone changes only its offset; the end moved keeps
    // the entry price.
    ASSERT_TRUE(tool->pickAt(tool->getPoints()[2].position));
    // The drag's bar 15 is ignored for the target, which stays above the entry at bar 12; only its
    // price follows.
    ASSERT_TRUE(tool->dragPoint(timeOfBar(15), 130));
    EXPECT_FLOAT_EQ(tool->getPoints()[2].price, 130);
    EXPECT_EQ(tool->getPoints()[2].time, timeOfBar(12));
    EXPECT_FLOAT_EQ(tool->getPoints()[3].price, 117);
    ASSERT_TRUE(tool->pickAt(tool->getPoints()[1].position));
    // For the end it is the other way round: bar 30 is taken and the price 90 is dropped.
    ASSERT_TRUE(tool->dragPoint(timeOfBar(30), 90));
    EXPECT_EQ(tool->getPoints()[1].price, 120);
    EXPECT_EQ(tool->getPoints()[1].time, timeOfBar(30));
}

TEST_F(DrawingPositionTest, TheZonesTakeTheirColoursByDirectionAndInversion)
{
    struct Case {
        int type;
        bool inverted;
        Color4F upper;
        Color4F lower;
    };
    // Without inversion the target's zone is red and the stop's green, whichever side they lie on;
    // inversion swaps the two, so an inverted long is coloured like a plain short.
    const Case cases[] = {{DRAW_LONG_POSITION, false, kRed, kGreen},
                          {DRAW_LONG_POSITION, true, kGreen, kRed},
                          {DRAW_SHORT_POSITION, false, kGreen, kRed},
                          {DRAW_SHORT_POSITION, true, kRed, kGreen}};
    for (const Case& c : cases) {
        std::unique_ptr<DrawingLongPos> tool = position(c.type, 10, 20, 112, 118, 109);
        ASSERT_NE(tool, nullptr);
        // The flag goes to the manager and to the tool, since position() made this tool without
        // startDrawing.
        tools->setColorInverted(c.inverted);
        tool->setInverted(c.inverted);
        EXPECT_EQ(tool->getUpperColor(), c.upper) << c.type << " inverted " << c.inverted;
        EXPECT_EQ(tool->getLowerColor(), c.lower) << c.type << " inverted " << c.inverted;
    }
}

TEST_F(DrawingPositionTest, TheResultRunsFromTheEntryBarToWhereTheTradeLeft)
{
    // Bar i spans 95 + i to 105 + i and closes at 101 + i.
    struct Case {
        float entry;
        float upper;
        float lower;
        // When false, the three fields after it are placeholders that the loop does not read.
        bool found;
        int entryBar;
        int exitBar;
        float exitPrice;
    };
    // Entry 112 lies within bar 10, which spans 105 to 115. Bar 12 tops out at 117 and bar 13 at
    // 118, so the first case leaves there, at the target price and not at the close. In the
    // second, bar 20 closes at 121. In the third, the highest price up to bar 20 is 125, far below
    // 200.
    const Case cases[] = {
        {112, 118, 100, true, 10, 13, 118},  // the upper price reached first
        {112, 200, 50, true, 10, 20, 121},   // neither: the span's last close
        {200, 210, 190, false, 0, 0, 0},     // no bar crosses the entry
    };
    for (const Case& c : cases) {
        std::unique_ptr<DrawingLongPos> tool = position(DRAW_LONG_POSITION, 10, 20, c.entry, c.upper, c.lower);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->hasResult(), c.found) << c.entry;
        if (!c.found)
            continue;
        EXPECT_EQ(tool->getResultStart(), view->pointOfBar(float(c.entryBar), c.entry)) << c.entry;
        EXPECT_EQ(tool->getResultEnd(), view->pointOfBar(float(c.exitBar), c.exitPrice)) << c.entry;
        EXPECT_EQ(tool->getResultColor(), tool->getUpperColor()) << "the end lies above the start";
    }
    // The span drawn leftwards; bar 10 reaches the lower price at once.
    std::unique_ptr<DrawingLongPos> falling = position(DRAW_LONG_POSITION, 20, 10, 112, 118, 106);
    // The walk starts from the earlier bar even though the entry point is at bar 20. Bar 10 spans
    // 105 to 115 and so holds both 112 and 106, which makes start and end fall on the same bar.
    ASSERT_NE(falling, nullptr);
    ASSERT_TRUE(falling->hasResult());
    EXPECT_EQ(falling->getResultStart(), view->pointOfBar(10, 112));
    EXPECT_EQ(falling->getResultEnd(), view->pointOfBar(10, 106));
    EXPECT_EQ(falling->getResultColor(), falling->getLowerColor());
}

TEST_F(DrawingPositionTest, TheLabelsShowTheDistancesWithTheLanguageTexts)
{
    const std::string target = LanguageDataBase::getText("drawToolTarget");
    const std::string stop = LanguageDataBase::getText("drawToolStop");
    // The target is 3 away and the stop 1, giving the ratio 3.000. Bar 10 goes no lower than 105,
    // so no bar of the span crosses the entry at 100: the figures come from the set prices, not
    // from a walked result.
    std::unique_ptr<DrawingLongPos> longTool = position(DRAW_LONG_POSITION, 10, 20, 100, 103, 99);
    ASSERT_NE(longTool, nullptr);
    EXPECT_EQ(text(longTool->getEntryLabel()),
              LanguageDataBase::getText("closePL") + "3.00000\n" + LanguageDataBase::getText("riskRewardRatio") +
                  "3.000");
    // The distance, its share of the entry price (3 of 100), then here 100 times the distance.
    EXPECT_EQ(text(longTool->getUpperLabel()), target + "3.00000(3.000%)300.000");
    EXPECT_EQ(longTool->getUpperPriceLabel()->getString(), "103.00000");

    std::unique_ptr<DrawingLongPos> shortTool = position(DRAW_SHORT_POSITION, 10, 20, 100, 102, 96);
    ASSERT_NE(shortTool, nullptr);
    // Seven is the length of "4.00000", so the comparison stops before the ratio.
    EXPECT_EQ(text(shortTool->getEntryLabel()).substr(0, LanguageDataBase::getText("closePL").size() + 7),
              LanguageDataBase::getText("closePL") + "4.00000");
    EXPECT_EQ(text(shortTool->getUpperLabel()), stop + "2.00000(2.000%)200.000");
    EXPECT_EQ(text(shortTool->getLowerLabel()), target + "4.00000(4.000%)400.000");
    // The expected texts above come from the same lookup, so they would still match if it merely
    // returned its key; this line rules that out.
    EXPECT_NE(target, "drawToolTarget") << "the language table has the text";
}

TEST_F(DrawingPositionTest, APositionIsStoredAsFourPointsAndComesBackWhole)
{
    std::unique_ptr<DrawingLongPos> tool = position(DRAW_SHORT_POSITION, 10, 20, 112, 118, 109);
    ASSERT_NE(tool, nullptr);
    const std::string bytes = serialized(*tool);
    ASSERT_EQ(bytes.size(), 8u + 4 * 8u) << "the header and four points, no trailing byte";
    // The header's last byte carries the point count; it is a plain 4 because the tool is neither
    // locked nor hidden.
    EXPECT_EQ(uint8_t(bytes[7]), 4);
    // The id is not among the bytes and is supplied separately, so a different one from
    // position()'s still gives identical bytes below.
    const DrawingToolRecord record = readRecord(bytes, 10000004);
    std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(serialized(*rebuilt), bytes);

    DrawingToolRecord three = record;
    three.points.pop_back();
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, three), nullptr) << "three points stay a record";

    // A tool with no points yet has no stored form at all, not even a header.
    DrawingLongPos incomplete;
    EXPECT_TRUE(serialized(incomplete).empty());
}

TEST_F(DrawingPositionTest, TheShortToolStartsOnePointWideAndTheLongOneTakesTheCurrentWidth)
{
    // The index is set on the class, not on a tool, so it must precede startDrawing; index 2
    // stands for the width 3.0 expected of the long tool.
    DrawingBase::setCurrentLineWidthIndex(2);
    ASSERT_TRUE(tools->startDrawing(DRAW_SHORT_POSITION));
    EXPECT_EQ(tools->getCurrentTool()->getLineWidth(), 1.0f);
    tools->selectTool(nullptr, false);
    ASSERT_TRUE(tools->startDrawing(DRAW_LONG_POSITION));
    EXPECT_EQ(tools->getCurrentTool()->getLineWidth(), 3.0f);
}

TEST_F(DrawingPositionTest, APressInsideTheZonesFindsTheTool)
{
    std::unique_ptr<DrawingLongPos> tool = position(DRAW_LONG_POSITION, 10, 20, 112, 118, 106);
    ASSERT_NE(tool, nullptr);
    // The zones cover bars 10 to 20 and prices 106 to 118. The first two presses fall inside the
    // upper and the lower zone, away from the lines; the others miss by bar 22 and by price 120.
    EXPECT_TRUE(tool->hitTest(at(15, 115)));
    EXPECT_TRUE(tool->hitTest(at(12, 108)));
    EXPECT_FALSE(tool->hitTest(at(22, 115)));
    EXPECT_FALSE(tool->hitTest(at(15, 120)));
}
