// The forecast: the sketch of points right of the newest bar, the box
// built by the drawing tip, the adjusting of the points, the bars made
// along the sketch, their width and price range for the view, their
// numbering when bars reload, and the tool's removal.

#include "MarkToolsFixture.h"

#include "Classes/Common/RandomSource.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastTool.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"

#include <algorithm>

using namespace engine;

namespace {

// Drives a forecast as a user would, through the manager's pointer and tip calls: points are
// clicked right of the newest bar, the first tip press ends the sketch and lets its points be
// adjusted, and the second fills it with bars. Copying a fixed bar in place of a random one makes
// the prices of those bars predictable, so the tests can work them out from the sketch and the
// newest bar alone.
class ForecastToolTest : public MarkToolsTest {
protected:
    void SetUp() override
    {
        MarkToolsTest::SetUp();
        // The newest bar is always the one copied.
        RandomSource::setChooser([](int count) { return count - 1; });
    }

    void TearDown() override
    {
        // The chooser is set on the class and not on this fixture, so without the reset it would
        // still decide the choices of tests that run later.
        RandomSource::setChooser(nullptr);
        MarkToolsTest::TearDown();
    }

    ForecastTool* start()
    {
        if (!tools->startDrawing(DRAW_FORECAST))
            return nullptr;
        return tools->getForecastTool();
    }

    // The pointer moves to the bar and price and clicks there.
    void click(float bar, float price)
    {
        // The hover brings the pending point to the place before the press, as a real pointer
        // would.
        tools->onHover(at(bar, price));
        tools->onMouseDown(at(bar, price));
        tools->onMouseUp(at(bar, price));
    }

    static bool noticed(const std::string& key)
    {
        // Asked first, so that looking for a notice does not reach for the panel when there is
        // none.
        if (!RemindManagerPanel::exists())
            return false;
        const std::vector<RemindPanel*>& reminds = RemindManagerPanel::getInstance()->getReminds();
        return std::any_of(reminds.begin(), reminds.end(), [&](RemindPanel* remind) { return remind->getKey() == key; });
    }

    // Worked out anew at each call, because a test may add bars: 39 for the 40 bars the fixture
    // starts with.
    float newest() const { return float(nodes.size() - 1); }
};

}  // namespace

TEST_F(ForecastToolTest, TheSketchStartsAtTheNewestCloseAndTakesOnlyPointsToTheRight)
{
    ForecastTool* forecast = start();
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing);
    ASSERT_EQ(forecast->getSketch().size(), 1u);
    EXPECT_EQ(forecast->getSketch()[0].time, nodes.back()->time);
    EXPECT_EQ(forecast->getSketch()[0].price, nodes.back()->close);
    EXPECT_FALSE(forecast->isSaveable());

    tools->onHover(at(newest() + 3, 150));
    ASSERT_EQ(forecast->getSketch().size(), 2u) << "the pending point follows the pointer";
    EXPECT_EQ(forecast->getSketch()[1].time, timeOfBar(int(newest()) + 3));

    // A refused click leaves the accepted count at 1, the starting point. The sketch's size would
    // not show this, since it also counts the pending point.
    click(newest() - 3, 120);
    EXPECT_TRUE(noticed("newPointToRight"));
    EXPECT_EQ(forecast->getAcceptedCount(), 1);
    click(newest(), 120);
    EXPECT_EQ(forecast->getAcceptedCount(), 1) << "the same time is not right of it";
    click(newest() + 5, 150);
    EXPECT_EQ(forecast->getAcceptedCount(), 2);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing) << "the forecast waits for the tip";
}

TEST_F(ForecastToolTest, FinishingNeedsTwoPointsBesidesTheOneFollowingThePointer)
{
    ForecastTool* forecast = start();
    ASSERT_NE(forecast, nullptr);
    // The hover makes the sketch two points long, but only the first is accepted, so the tip press
    // is refused and placing goes on.
    tools->onHover(at(newest() + 4, 150));
    tools->onTipConfirm();
    EXPECT_TRUE(noticed("moreThan2Point"));
    EXPECT_EQ(forecast->getPhase(), ForecastTool::kPlacing);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kPlacing);

    // Now two points are accepted and a third is pending at the pointer. Confirming drops the
    // pending one, so the box ends at the clicked bar, four after the newest, and not at eight.
    click(newest() + 4, 150);
    tools->onHover(at(newest() + 8, 145));
    tools->onTipConfirm();
    EXPECT_EQ(forecast->getPhase(), ForecastTool::kAdjusting);
    EXPECT_EQ(tools->getState(), DrawingToolManager::kForecastBars);
    EXPECT_EQ(forecast->getSketch().size(), 2u) << "the pending point goes";
    ASSERT_EQ(forecast->getPoints().size(), 4u);
    for (const DrawingCtrlPoint& point : forecast->getPoints())
        EXPECT_EQ(point.sprite, nullptr) << "the box has no handles of its own";
    EXPECT_EQ(forecast->getPoints()[1].time, forecast->getSketch()[1].time);
    EXPECT_TRUE(noticed("moveCtrlPoint"));
    // Ending the sketch does not complete the tool: it becomes valid only when its bars are built.
    EXPECT_FALSE(forecast->isValid());
}

TEST_F(ForecastToolTest, APointIsMovedOnlyBetweenItsNeighbours)
{
    ForecastTool* forecast = start();
    ASSERT_NE(forecast, nullptr);
    click(newest() + 5, 150);
    click(newest() + 10, 130);
    tools->onHover(at(newest() + 12, 130));
    tools->onTipConfirm();
    ASSERT_EQ(forecast->getPhase(), ForecastTool::kAdjusting);

    EXPECT_FALSE(forecast->pickAt(forecast->getSketch()[0].position)) << "the first point stays";
    tools->onMouseDown(forecast->getSketch()[1].position);
    tools->onDrag(at(newest() + 7, 148));
    EXPECT_EQ(forecast->getSketch()[1].time, timeOfBar(int(newest()) + 7));
    // A refused drag leaves the point where it last was allowed, seven bars after the newest. It
    // is not pushed to the nearest free bar, which would be nine here and one for the drag to the
    // left.
    tools->onDrag(at(newest() + 10, 148));
    EXPECT_EQ(forecast->getSketch()[1].time, timeOfBar(int(newest()) + 7)) << "not onto its right neighbour";
    tools->onDrag(at(newest() - 1, 148));
    EXPECT_EQ(forecast->getSketch()[1].time, timeOfBar(int(newest()) + 7)) << "not left of its left neighbour";
    // The release ends this drag, so that the next press can pick up another point.
    tools->onMouseUp(at(newest() - 1, 148));

    tools->onMouseDown(forecast->getSketch()[2].position);
    tools->onDrag(at(newest() + 14, 128));
    EXPECT_EQ(forecast->getSketch()[2].time, timeOfBar(int(newest()) + 14)) << "the last point moves right freely";
    EXPECT_EQ(forecast->getPoints()[1].time, timeOfBar(int(newest()) + 14)) << "and the box ends with it";
}

TEST_F(ForecastToolTest, TheSecondTipPressFillsTheSketchWithBarsAndFitsTheBox)
{
    ForecastTool* forecast = start();
    ASSERT_NE(forecast, nullptr);
    const float close = nodes.back()->close;  // 140
    click(newest() + 5, 150);
    click(newest() + 10, 130);
    tools->onHover(at(newest() + 11, 130));
    tools->onTipConfirm();
    ASSERT_EQ(forecast->getSketch().size(), 3u);
    // The prices are read back from the sketch, so the sums below do not depend on a click keeping
    // exactly 150 and 130.
    const float top = forecast->getSketch()[1].price;
    const float end = forecast->getSketch()[2].price;
    tools->onTipBuildKline();

    EXPECT_EQ(forecast->getPhase(), ForecastTool::kDone);
    EXPECT_TRUE(forecast->isValid());
    EXPECT_TRUE(forecast->isLocked());
    EXPECT_EQ(tools->getState(), DrawingToolManager::kIdle);
    for (const DrawingCtrlPoint& point : forecast->getSketch())
        EXPECT_EQ(point.sprite, nullptr) << "the sketch's handles go";

    const std::vector<std::unique_ptr<KLineNode>>& bars = forecast->getGeneratedBars();
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(tools->getForecastBarCount(), 10);
    // The first segment climbs from the newest bar's low by (top - close) / 5
    // a bar; the second falls from the last bar made.
    const float newestLow = nodes.back()->low;
    // With prices near 140 and 150 the middles climb by about 2 a bar. The sketch starts at the
    // newest close but the bars start at the newest low, and bar 0 shares the newest real bar's
    // time.
    for (int i = 0; i < 5; ++i) {
        const KLineNode& bar = *bars[size_t(i)];
        EXPECT_NEAR((bar.high + bar.low) / 2, newestLow + float(i) * (top - close) / 5, 1e-3f) << i;
        EXPECT_EQ(bar.index, int(nodes.size()) + i);
        EXPECT_EQ(bar.time, nodes.back()->time + uint32_t(i) * 900u);
    }
    // The fall from about 150 to 130 over five bars is 4 a bar, so the last middle lies about 16
    // below this low.
    const float secondLow = bars[4]->low;
    EXPECT_NEAR((bars[5]->high + bars[5]->low) / 2, secondLow, 1e-3f);
    EXPECT_NEAR((bars[9]->high + bars[9]->low) / 2, secondLow + 4 * (end - top) / 5, 1e-3f);

    // The box spans the sketch; it ends lower than it starts.
    ASSERT_EQ(forecast->getPoints().size(), 4u);
    EXPECT_EQ(forecast->getPoints()[1].time, forecast->getSketch()[2].time);
    // Point 2 carries the sketch's highest price, its middle point, and point 3 the lowest, here
    // the end at about 130 and not the start at 140.
    EXPECT_FLOAT_EQ(forecast->getPoints()[2].price, top);
    EXPECT_FLOAT_EQ(forecast->getPoints()[3].price, std::min(close, end));
    EXPECT_EQ(forecast->getDirection(), -1);
    EXPECT_EQ(forecast->getUpperColor(), Color4F(0.0f, 0.7f, 0.1f, 0.15f)) << "a falling forecast looks short";

    // The visible bars' range, for the view.
    forecast->relayout();
    float high = 0;
    float low = 0;
    ASSERT_TRUE(tools->getForecastRange(high, low));
    // Starting values beyond any price used here, so the first visible bar replaces both.
    float expectedHigh = -1;
    float expectedLow = 1e9f;
    for (const KLineNode* bar : forecast->getVisibleBars()) {
        expectedHigh = std::max(expectedHigh, bar->high);
        expectedLow = std::min(expectedLow, bar->low);
    }
    EXPECT_EQ(high, expectedHigh);
    EXPECT_EQ(low, expectedLow);

    // The bars and their range go with the tool, so from here on only the manager is asked, and
    // neither forecast nor bars is read again.
    tools->deleteTool(forecast);
    EXPECT_EQ(tools->getForecastTool(), nullptr);
    EXPECT_EQ(tools->getForecastBarCount(), 0);
    EXPECT_FALSE(tools->getForecastRange(high, low));
}

TEST_F(ForecastToolTest, TheBarsAreNumberedAgainAfterTheNewestBarWhenOlderBarsArrive)
{
    ForecastTool* forecast = start();
    ASSERT_NE(forecast, nullptr);
    click(newest() + 3, 150);
    tools->onHover(at(newest() + 4, 150));
    tools->onTipConfirm();
    tools->onTipBuildKline();
    ASSERT_EQ(forecast->getGeneratedBars().size(), 3u);
    ASSERT_EQ(forecast->getGeneratedBars()[0]->index, 40);

    for (int i = 1; i <= 5; ++i) {
        // Each bar is 900 seconds older than the one before it, so putting it in front keeps the
        // times rising. Its pointer is taken before the move, which leaves node empty.
        auto node = std::make_unique<KLineNode>(kFirstTime - uint32_t(900 * i), 90, 95, 85, 91, 10, 90, false);
        nodes.insert(nodes.begin(), node.get());
        owned.push_back(std::move(node));
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->index = int32_t(i);
    // The real bars carry their new numbers, 0 to 44, before the tools are told of the five added
    // in front. The three forecast bars then move from 40, 41 and 42 to 45, 46 and 47.
    view->setNodes(&nodes);
    tools->rebindToBars(5);
    EXPECT_EQ(forecast->getGeneratedBars()[0]->index, 45);
    EXPECT_EQ(forecast->getGeneratedBars()[2]->index, 47);
}

TEST_F(ForecastToolTest, OnlyOneForecastPerView)
{
    ASSERT_NE(start(), nullptr);
    click(newest() + 3, 150);
    tools->onHover(at(newest() + 4, 150));
    tools->onTipConfirm();
    tools->onTipBuildKline();
    // The first forecast is finished by now, so the limit holds for a completed one as well as for
    // one still being drawn.
    EXPECT_FALSE(tools->startDrawing(DRAW_FORECAST));
    EXPECT_TRUE(noticed("delForecastFirst"));
}

// The tool presses the pane's drawing tip itself when a sixteenth point
// (the fifteenth click after the first point) is taken: the sketch keeps
// fifteen.
TEST_F(ForecastToolTest, TheSixteenthPointEndsTheSketchWithFifteen)
{
    DrawingKLine* kline = nullptr;
    DrawingToolManager* manager = paneTools(&kline);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->startDrawing(DRAW_FORECAST));
    auto* forecast = manager->getForecastTool();
    ASSERT_NE(forecast, nullptr);
    for (int i = 1; i <= 15; ++i) {
        // Points are worked out on the pane's own view, since this manager belongs to it and not
        // to the fixture's view. After the fourteenth click the sketch holds fifteen points with
        // the first; the next click ends it without being kept, so the last point stays fourteen
        // bars after the newest.
        const Vec2 point = kline->pointOfBar(newest() + float(i), 140 + float(i % 3));
        manager->onHover(point);
        manager->onMouseDown(point);
        manager->onMouseUp(point);
        if (i < 15) {
            EXPECT_EQ(forecast->getPhase(), ForecastTool::kPlacing) << i;
        }
    }
    EXPECT_EQ(forecast->getPhase(), ForecastTool::kAdjusting);
    EXPECT_EQ(manager->getState(), DrawingToolManager::kForecastBars);
    ASSERT_EQ(forecast->getSketch().size(), 15u);
    EXPECT_EQ(forecast->getSketch().back().time, timeOfBar(int(newest()) + 14));
}
