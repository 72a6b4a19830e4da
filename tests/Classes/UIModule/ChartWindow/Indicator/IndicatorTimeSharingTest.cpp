// The time-sharing average line over a K-line view of made-up bars (closes
// rising by one a bar, each of volume 10), and the three indicators the
// time-sharing period adds.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTimeSharing.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTrading.h"

using namespace engine;

namespace {

using IndicatorTimeSharingTest = IndicatorPaneTest;

// Builds the average line from line settings, lays its points over the visible bars and reads its
// labels back. Expected heights come from the view's own priceToY, so the line has to share the
// candles' price mapping. The bars must be shown, and settled after a zoom, before the point step
// or the visible list is read. computePoints has to run again after bar times or the visible list
// change, since the points are a stored result.
TEST_F(IndicatorTimeSharingTest, TheLineTakesOneSettingWithTheCycleInTheTitle)
{
    // Cycles are held between 5 and 300 and keep their colour: 1000 comes down to 300 in colour 3,
    // and 2 goes up to 5 in colour 6. Any count other than one falls back to colour 5 with cycle
    // 5, so the two lines of cycle 30 are dropped whole.
    IndicatorLineSetting wide(3, 1000);
    wide.lineWidth = 2;
    const struct {
        const char* name;
        std::vector<IndicatorLineSetting> given;
        int colour;
        int cycle;
    } cases[] = {
        {"none", {}, 5, 5},
        {"two lines", {{3, 30}, {3, 30}}, 5, 5},
        {"too long a cycle", {wide}, 3, 300},
        {"too short a cycle", {{6, 2}}, 6, 5},
    };
    for (const auto& c : cases) {
        IndicatorTimeSharing* pane = addIndicator<IndicatorTimeSharing>(INDICATOR_TIMESHARING, c.given, 800, 300);
        ASSERT_NE(pane, nullptr) << c.name;
        EXPECT_EQ(pane->getTitleLabel()->getString(), "TIME(" + std::to_string(c.cycle) + ")") << c.name;
        EXPECT_EQ(pane->getParamText(), "(" + std::to_string(c.cycle) + ")") << c.name;
        EXPECT_EQ(pane->getCycle(), c.cycle) << c.name;
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].colorIndex, c.colour) << c.name;
        EXPECT_EQ(lines[0].day, c.cycle) << c.name;
        EXPECT_FLOAT_EQ(pane->getHeightRatio(), 0) << c.name;
    }
}

TEST_F(IndicatorTimeSharingTest, TheAverageOfEveryVisibleBarSitsInThePriceMapping)
{
    ASSERT_NO_FATAL_FAILURE(show(30));
    // A step of 1 gives every visible bar a point, which lets the loop below pair points and bars
    // by position.
    ASSERT_EQ(view->getPointStep(), 1);
    IndicatorTimeSharing* pane = addIndicator<IndicatorTimeSharing>(INDICATOR_TIMESHARING, {}, 800, 300);
    ASSERT_NE(pane, nullptr);
    pane->computePoints(view->getVerticalMode(), 1);
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    ASSERT_EQ(pane->getPoints()[0].size(), visible.size());
    for (size_t i = 0; i < visible.size(); ++i) {
        // Equal volumes: the mean of the closes so far, 101 + index / 2.
        const float average = 101 + float(visible[i]->index) / 2;
        // Values are looked up by bar index, points by position on screen. The mean runs from bar
        // 0 wherever the view starts: bar 4 averages closes 101 to 105, which is 103.
        EXPECT_FLOAT_EQ(pane->getValues().getValue(0, visible[i]->index), average);
        EXPECT_FLOAT_EQ(pane->getPoints()[0][i].x, visible[i]->points[KLineNode::WickTop].x);
        EXPECT_NEAR(pane->getPoints()[0][i].y, view->priceToY(average), 0.01f);
    }
    // The value label reads the language text and the average.
    pane->updateValueLabels(visible[2]);
    EXPECT_EQ(pane->getValueLabel(0)->getString(),
              formatIndicatorValue(LanguageDataBase::getText("average"), 101 + float(visible[2]->index) / 2));
    // Both sides of the label check read the same text, so it would also pass on "null"; this
    // rules that out.
    EXPECT_NE(LanguageDataBase::getText("average"), "null");
    EXPECT_FALSE(pane->getTitleLabel()->isVisible());
    pane->updateValueLabels(nullptr);
    EXPECT_FALSE(pane->getValueLabel(0)->isVisible());
    // The title stays hidden even with no bar under the cursor, unlike the volume pane's, which
    // comes back.
    EXPECT_FALSE(pane->getTitleLabel()->isVisible());

    // One bar in view: one point, no line.
    std::vector<KLineNode*> one{visible[4]};
    pane->setVisibleNodes(&one);
    pane->computePoints(view->getVerticalMode(), 1);
    EXPECT_EQ(pane->getPoints()[0].size(), 1u);
}

TEST_F(IndicatorTimeSharingTest, OnlyTheFirstLastAndMultiplesOfThePointStepAreJoined)
{
    ASSERT_NO_FATAL_FAILURE(show(30));
    IndicatorTimeSharing* pane = addIndicator<IndicatorTimeSharing>(INDICATOR_TIMESHARING, {}, 800, 300);
    ASSERT_NE(pane, nullptr);
    // Bars 7 seconds apart with a point step of 3 from a narrower zoom.
    zoomAt(3);
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_EQ(view->getPointStep(), 3);
    // 7 leaves 1 when divided by 3, so only indexes that are multiples of 3 pass: bar 1 at 7
    // leaves 1, bar 2 at 14 leaves 2, bar 3 at 21 leaves 0.
    for (KLineNode* node : nodes)
        node->time = uint32_t(7 * node->index);
    pane->computePoints(view->getVerticalMode(), 1);
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    std::vector<float> expected;
    for (size_t i = 0; i < visible.size(); ++i)
        if (i == 0 || i + 1 == visible.size() || visible[i]->time % 3 == 0)
            expected.push_back(visible[i]->points[KLineNode::WickTop].x);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // count.
    ASSERT_EQ(pane->getPoints()[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(pane->getPoints()[0][i].x, expected[i]);
    // Minute bars: every bar.
    for (KLineNode* node : nodes)
        node->time = uint32_t(60 * node->index);
    // 60 is itself a multiple of 3, so each time passes the step test and no bar is skipped.
    pane->computePoints(view->getVerticalMode(), 1);
    EXPECT_EQ(pane->getPoints()[0].size(), visible.size());
}

TEST_F(IndicatorTimeSharingTest, TheTimeSharingSetIsTheAverageLineMACDAndVolume)
{
    const int types[] = {INDICATOR_TIMESHARING, INDICATOR_MACD, INDICATOR_TRADING};
    IndicatorBase* made[3] = {};
    for (int i = 0; i < 3; ++i)
        made[i] = IndicatorBase::createByType(view, 800, 300, types[i], {});
    EXPECT_NE(dynamic_cast<IndicatorTimeSharing*>(made[0]), nullptr);
    // EXPECT does not stop the test, so the pointer is checked again before it is used.
    EXPECT_TRUE(made[0] != nullptr && made[0]->isOverlay());
    EXPECT_NE(dynamic_cast<IndicatorMACD*>(made[1]), nullptr);
    // The cast to IndicatorMACD would also succeed for a class derived from it, so the OSMA pane
    // is ruled out separately.
    EXPECT_EQ(dynamic_cast<IndicatorOSMA*>(made[1]), nullptr);
    EXPECT_NE(dynamic_cast<IndicatorTrading*>(made[2]), nullptr);
}

}  // namespace
