// The Fibonacci retracement and the Gann fan on a K-line view of 15-minute
// bars, and the retracement on a chart pane's view.

#include "ShapeToolsFixture.h"

#include "Classes/DataBase/StockInfo.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFibRetracement.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGannFan.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

using LevelTest = ShapeToolsTest;

}  // namespace

TEST_F(LevelTest, RetracementLabelsShowEachRatioAndItsPrice)
{
    auto* fib = static_cast<DrawingFibRetracement*>(place(DRAW_FIB_RETRACEMENT, {at(10, 110), at(20, 100)}));
    ASSERT_NE(fib, nullptr);
    // Ratios count from the second point towards the first: with 110 and 100, the ratio 0.236
    // gives 100 + 0.236 * 10 = 102.36. Those above 1 run past the first point, up to 136.18.
    const char* texts[] = {"0(100.00)",   "0.236(102.36)", "0.382(103.82)", "0.5(105.00)",   "0.618(106.18)",
                           "0.786(107.86)", "1(110.00)",   "1.618(116.18)", "2.618(126.18)", "3.618(136.18)"};
    const Vec2 p0 = fib->getPoints()[0].position;
    const Vec2 p1 = fib->getPoints()[1].position;
    for (int i = 0; i < DrawingFigures::kFibLevels; ++i) {
        ASSERT_NE(fib->getLabel(i), nullptr);
        EXPECT_EQ(fib->getLabel(i)->getString(), texts[i]) << "without a symbol record two decimals";
        const float y = p1.y + DrawingFigures::kFibRatios[size_t(i)] * (p0.y - p1.y);
        EXPECT_NEAR(fib->getLabel(i)->getPosition().y, y, 0.01f);
        EXPECT_NEAR(fib->getLabel(i)->getPosition().x, p0.x - 3, 0.01f);
        // Only the x is really compared, as the y is taken from the level itself: every level
        // starts at the first point's x.
        EXPECT_EQ(fib->getLevels()[size_t(i)].first, Vec2(p0.x, fib->getLevels()[size_t(i)].first.y));
    }
    EXPECT_FLOAT_EQ(fib->getLineWidth(), 1);
}

TEST_F(LevelTest, ARetracementIsHitAtAnyLevelsHeightWhateverTheX)
{
    auto* fib = static_cast<DrawingFibRetracement*>(place(DRAW_FIB_RETRACEMENT, {at(10, 110), at(20, 100)}));
    ASSERT_NE(fib, nullptr);
    const float level = fib->getLevels()[3].first.y;
    EXPECT_TRUE(fib->hitTest(Vec2(990, level + 5)));
    EXPECT_TRUE(fib->hitTest(Vec2(3, level - 5)));
    // The last two ratios are a whole 1 apart, which is 10 in price. A gap above 45 puts its
    // middle more than 22 points from either level, so the miss is clearly one of distance.
    const float gap = fib->getLevels()[9].first.y - fib->getLevels()[8].first.y;
    ASSERT_GT(gap, 45);
    EXPECT_FALSE(fib->hitTest(Vec2(500, fib->getLevels()[8].first.y + gap / 2)));
}

TEST_F(LevelTest, LabelsFollowTheirToolsVisibilityAndColour)
{
    auto* fib = static_cast<DrawingFibRetracement*>(place(DRAW_FIB_RETRACEMENT, {at(10, 110), at(20, 100)}));
    auto* fan = static_cast<DrawingGannFan*>(place(DRAW_GANN_FAN, {at(10, 100), at(20, 110)}));
    ASSERT_NE(fib, nullptr);
    ASSERT_NE(fan, nullptr);
    fib->setVisible(false);
    fan->setVisible(false);
    EXPECT_FALSE(fib->getLabel(4)->isVisible());
    EXPECT_FALSE(fan->getLabel(4)->isVisible());
    fan->setVisible(true);
    EXPECT_TRUE(fan->getLabel(8)->isVisible());
    // Set while the fan is shown again, and the colour is read back afterwards, so the label is
    // compared with the colour the tool really took.
    ASSERT_TRUE(fan->setColorIndex(0));
    const Color4F colour = fan->getColor();
    EXPECT_EQ(fan->getLabel(0)->getColor(), Color3B::fromColor4F(colour));
}

TEST_F(LevelTest, TheFanShowsItsLabelsOnlyOnceBothPointsArePlaced)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_GANN_FAN));
    auto* fan = static_cast<DrawingGannFan*>(tools->getCurrentTool());
    ASSERT_NE(fan->getLabel(0), nullptr);
    EXPECT_FALSE(fan->getLabel(0)->isVisible()) << "no pile of texts at the view's corner";
    tools->onMouseDown(at(10, 100));
    // The second point need not be clicked: a hover that gives it a place under the pointer is
    // enough to show the labels.
    tools->onHover(at(20, 110));
    EXPECT_TRUE(fan->getLabel(0)->isVisible());
}

TEST_F(LevelTest, TheFanLabelsItsNineRaysAndIsHitInsideItsOuterRays)
{
    auto* fan = static_cast<DrawingGannFan*>(place(DRAW_GANN_FAN, {at(10, 100), at(20, 110)}));
    ASSERT_NE(fan, nullptr);
    const char* texts[] = {"1/8", "1/4", "1/3", "1/2", "1/1", "1/2", "1/3", "1/4", "1/8"};
    const Vec2 p0 = fan->getPoints()[0].position;
    const Vec2 p1 = fan->getPoints()[1].position;
    for (int i = 0; i < DrawingFigures::kGannRays; ++i)
        EXPECT_EQ(fan->getLabel(i)->getString(), texts[i]);
    EXPECT_EQ(fan->getLabel(4)->getPosition(), p1);
    EXPECT_NEAR(fan->getLabel(3)->getPosition().x, (p0.x + p1.x) / 2, 0.01f);
    // The rays start at the first point and run on past the second, so three times the distance is
    // still a hit, while the same direction backwards is not. The last place is one point across
    // and over 400 up, steeper than the outermost ray.
    EXPECT_TRUE(fan->hitTest((p0 + p1) / 2));
    EXPECT_TRUE(fan->hitTest(p0 + (p1 - p0) * 3));
    EXPECT_FALSE(fan->hitTest(p0 - (p1 - p0)));
    EXPECT_FALSE(fan->hitTest(Vec2(p0.x + 1, p1.y + 400)));
}

TEST_F(LevelTest, AFlatFanHasItsLastFourRaysOnTheRayThroughPointOne)
{
    auto* fan = static_cast<DrawingGannFan*>(place(DRAW_GANN_FAN, {at(10, 105), at(20, 105)}));
    ASSERT_NE(fan, nullptr);
    // Both points have the price 105, so there is no height to tell these rays from the middle
    // one, and their ends must meet its end within half a point.
    const auto& ends = fan->getRayEnds();
    for (size_t i = 5; i < ends.size(); ++i)
        EXPECT_LT(ends[i].distance(ends[4]), 0.5f) << i;
}

namespace {

// The tools on the K-line view of a chart pane 800 points wide.
class PaneLevelTest : public ShapeToolsTest {
protected:
    void SetUp() override
    {
        ShapeToolsTest::SetUp();
        pane = newPane(800, 500);
        pane->layoutChildren(800, 500);
        paneView = pane->getKLineView();
        ASSERT_NE(paneView, nullptr);
        paneView->showView();
        paneView->setMinutesPerBar(kMinutes);
        paneView->setNodes(&nodes);
        paneView->setZoom(6, paneView->getVerticalScale());
        paneView->applyZoom(nullptr);
        paneView->scrollToFraction(0.5f);
        paneView->setNeedsRedraw();
        // The visible bars are filled in as frames run, so the tools are created only after some
        // are there. The bars, their period and the zoom have to be set on the view before this
        // wait.
        ASSERT_TRUE(framesUntil([&] { return !paneView->getVisibleNodes().empty(); }));
        paneTools.reset(DrawingToolManager::create(paneView, pane));
        ASSERT_NE(paneTools, nullptr);
        paneTools->setPeriodKey(kMinutes);
    }

    void TearDown() override
    {
        // The manager was made with the view and the pane, so it goes before the base class takes
        // the rest down. Left to the member's own destructor, it would go only afterwards.
        paneTools.reset();
        ShapeToolsTest::TearDown();
    }

    ChartWindow* pane = nullptr;
    DrawingKLine* paneView = nullptr;
    std::unique_ptr<DrawingToolManager> paneTools;
};

}  // namespace

TEST_F(PaneLevelTest, APressAtALevelsHeightSelectsItAndBringsItsHandleToThePanesMiddle)
{
    ASSERT_EQ(pane->getLaidOutSize().width, 800);
    ASSERT_TRUE(paneTools->startDrawing(DRAW_FIB_RETRACEMENT));
    auto* fib = static_cast<DrawingFibRetracement*>(paneTools->getCurrentTool());
    const Vec2 from = paneView->pointOfBar(4, 110);
    const Vec2 to = paneView->pointOfBar(8, 100);
    paneTools->onMouseDown(from);
    paneTools->onHover(to);
    paneTools->onMouseDown(to);
    paneTools->onMouseUp(to);
    ASSERT_TRUE(fib->isValid());
    ASSERT_NE(fib->getCloseButton(), nullptr);
    // Placing leaves the tool selected, so it is let go here; otherwise the press below would not
    // prove that it selects.
    paneTools->selectTool(nullptr, false);

    const float level = fib->getLevels()[2].first.y;
    const float far = 700;
    // Keeps the press well away from the handle, so that only the level's height can be what is
    // hit.
    ASSERT_GT(std::fabs(far - fib->getCloseButton()->getPosition().x), 100);
    paneTools->onMouseDown(Vec2(far, level + 4));
    EXPECT_EQ(paneTools->getCurrentTool(), fib);
    // Half of the pane's 800 points is 400. A move by whole bars can miss that by part of a bar,
    // hence the tolerance of one bar's spacing.
    EXPECT_NEAR(fib->getCloseButton()->getPosition().x, 400, paneView->getBarSpacing())
        << "moved by whole bars to the middle";
    EXPECT_NEAR(fib->getLevels()[2].first.y, level, 0.5f) << "the prices stay";
}

TEST_F(PaneLevelTest, RetracementPricesTakeTheFormatOfThePanesSymbol)
{
    StockInfo* info = symbol("EURGBP.FXCM");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getPriceFormat(), "%.5f");
    pane->setStock(info, false);
    ASSERT_TRUE(paneTools->startDrawing(DRAW_FIB_RETRACEMENT));
    auto* fib = static_cast<DrawingFibRetracement*>(paneTools->getCurrentTool());
    paneTools->onMouseDown(paneView->pointOfBar(4, 110));
    paneTools->onHover(paneView->pointOfBar(8, 100));
    paneTools->onMouseDown(paneView->pointOfBar(8, 100));
    ASSERT_TRUE(fib->isValid());
    // The placed prices are used because a click may not keep exactly 110 and 100. Label 3 is the
    // ratio 0.5, so those two would give 0.5(105.00000), with the symbol's five decimals where a
    // view without a symbol shows two.
    const float p0 = fib->getPoints()[0].price;
    const float p1 = fib->getPoints()[1].price;
    char expected[64];
    std::snprintf(expected, sizeof expected, "0.5(%.5f)", double(p1 + 0.5f * (p0 - p1)));
    EXPECT_EQ(fib->getLabel(3)->getString(), expected);
}
