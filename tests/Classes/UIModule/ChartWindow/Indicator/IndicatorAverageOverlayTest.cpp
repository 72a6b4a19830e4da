// The average overlays (MA, EXPMA and the price overlays BOLL, PBX, RAIL,
// SMMA and WMA) over a K-line view of made-up bars (closes rising by one a
// bar): where their lines start, the settings and titles, the value row in
// the view's header and a new bar vector.

#include "IndicatorPaneFixture.h"

#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/UIModule/ChartWindow/Indicator/AverageOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"

using namespace engine;

namespace {

class IndicatorAverageOverlayTest : public IndicatorPaneTest {
protected:
    AverageOverlay* overlay(int type, const std::vector<IndicatorLineSetting>& settings = {})
    {
        AverageOverlay* pane = addIndicator<AverageOverlay>(type, settings, 800, 300);
        if (pane != nullptr)
            pane->computePoints(view->getVerticalMode(), 1);
        return pane;
    }

    // The points a line should have: every visible bar that passes the test,
    // at the candles' height of its value.
    void expectLine(const AverageOverlay& pane, size_t line, const std::function<bool(const KLineNode&)>& kept)
    {
        const std::vector<Vec2>& points = pane.getPoints()[line];
        size_t p = 0;
        for (const KLineNode* node : view->getVisibleNodes()) {
            if (!kept(*node))
                continue;
            ASSERT_LT(p, points.size()) << "line " << line << " bar " << node->index;
            EXPECT_FLOAT_EQ(points[p].x, node->points[KLineNode::WickTop].x);
            EXPECT_NEAR(points[p].y, view->priceToY(pane.getValues().getValue(int(line), node->index)), 0.01f);
            ++p;
        }
        EXPECT_EQ(p, points.size()) << "line " << line;
    }
};

TEST_F(IndicatorAverageOverlayTest, MALinesStartAfterTheirCycle)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    ASSERT_EQ(view->getVisibleNodes().front()->index, 0);
    ASSERT_EQ(view->getPointStep(), 1);
    AverageOverlay* ma = overlay(INDICATOR_MA, {{1, 5}, {8, 10}, {4, 1}});
    ASSERT_NE(ma, nullptr);
    EXPECT_FLOAT_EQ(ma->getValues().getValue(0, 4), (101 + 102 + 103 + 104 + 105) / 5.0f);
    EXPECT_EQ(ma->getValues().getValue(0, 3), 0);
    for (size_t line = 0; line < 3; ++line) {
        const int cycle = ma->getCycles()[line];
        expectLine(*ma, line, [cycle](const KLineNode& node) { return node.index > cycle; });
    }
}

TEST_F(IndicatorAverageOverlayTest, EXPMALinesRunFromTheFirstBarAndACycleOfZeroIsOff)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    AverageOverlay* expma = overlay(INDICATOR_EXPMA, {{2, 5}, {4, 10}, {8, 0}, {3, 60}});
    ASSERT_NE(expma, nullptr);
    expectLine(*expma, 0, [](const KLineNode&) { return true; });
    expectLine(*expma, 3, [](const KLineNode&) { return true; });
    EXPECT_TRUE(expma->getPoints()[2].empty());
    // Labels are numbered by line, the fourth chained after the third.
    KLineNode* node = view->getVisibleNodes()[3];
    expma->updateValueLabels(node);
    const std::vector<Label*>& labels = expma->getLineLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getString(), formatIndicatorValue("MA1:", expma->getValues().getValue(0, node->index)));
    EXPECT_EQ(labels[2]->getString(), "MA3:0.00000");
    EXPECT_EQ(labels[3]->getString(), formatIndicatorValue("MA4:", expma->getValues().getValue(3, node->index)));
    EXPECT_EQ(labels[3]->getParent(), labels[2]);
    EXPECT_FLOAT_EQ(labels[3]->getPositionX(), labels[2]->getContentSize().width + 10);
    // The overlay's row lives in the view's header; its title never shows.
    const std::vector<Node*>& rows = view->getDecorations().getOverlayRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), labels[0]), rows.end());
    expma->updateValueLabels(nullptr);
    EXPECT_FALSE(labels[0]->isVisible());
    EXPECT_FALSE(expma->getTitleLabel()->isVisible());
}

// The chart pane lets an overlay go before its K-line view: the row comes
// back to the overlay, so nothing of the overlay is left on the view and the
// overlay, freed later, never reaches the view.
TEST_F(IndicatorAverageOverlayTest, AnOverlayLeavingTheViewTakesItsRowBack)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    AverageOverlay* ma = overlay(INDICATOR_MA);
    ASSERT_NE(ma, nullptr);
    Label* row = ma->getValueLabel(0);
    const std::vector<Node*>& rows = view->getDecorations().getOverlayRows();
    ASSERT_NE(std::find(rows.begin(), rows.end(), row), rows.end());
    for (int pass = 0; pass < 2; ++pass) {
        ma->leaveKLineView();
        EXPECT_EQ(std::find(rows.begin(), rows.end(), row), rows.end()) << pass;
        EXPECT_EQ(row->getParent(), ma) << pass;
        EXPECT_FALSE(row->isVisible()) << pass;
    }
}

TEST_F(IndicatorAverageOverlayTest, SettingsFallBackToDefaultsAndCyclesAreClamped)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    const struct {
        int type;
        std::vector<IndicatorLineSetting> given;
        std::vector<int> colours;
        std::vector<int> cycles;
        const char* title;
        const char* firstLabel;
    } cases[] = {
        {INDICATOR_MA, {{0, 5}, {0, 6}}, {1, 8, 4}, {5, 10, 20}, "MA(5,10,20)", "MA5:"},
        {INDICATOR_MA, {{7, 5000}, {7, 0}, {7, 3}}, {7, 7, 7}, {3650, 1, 3}, "MA(3650,1,3)", "MA3650:"},
        {INDICATOR_EXPMA, {}, {2, 4, 8, 3}, {5, 10, 20, 60}, "EXPMA(5,10,20,60)", "MA1:"},
        {INDICATOR_EXPMA, {{0, 400}, {0, -5}, {0, 1}, {0, 2}}, {0, 0, 0, 0}, {300, 0, 1, 2}, "EXPMA(300,0,1,2)",
         "MA1:"},
    };
    for (const auto& c : cases) {
        AverageOverlay* pane = overlay(c.type, c.given);
        ASSERT_NE(pane, nullptr) << c.title;
        EXPECT_EQ(pane->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(pane->getCycles(), c.cycles) << c.title;
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        ASSERT_EQ(lines.size(), c.colours.size()) << c.title;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].colorIndex, c.colours[i]) << c.title;
            EXPECT_EQ(lines[i].day, c.cycles[i]) << c.title;
            const Color4F& colour = lines[i].color;
            EXPECT_EQ(pane->getLineLabels()[i]->getColor(),
                      Color3B(uint8_t(colour.r * 255), uint8_t(colour.g * 255), uint8_t(colour.b * 255)));
        }
        pane->updateValueLabels(nodes[10]);
        EXPECT_EQ(pane->getLineLabels()[0]->getString().rfind(c.firstLabel, 0), 0u)
            << pane->getLineLabels()[0]->getString();
    }
}

TEST_F(IndicatorAverageOverlayTest, ANewBarVectorNeverShowsTheOldAverages)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    for (int type : {INDICATOR_MA, INDICATOR_EXPMA}) {
        AverageOverlay* pane = overlay(type);
        ASSERT_NE(pane, nullptr);
        ASSERT_EQ(pane->getValues().getBarCount(), 20);
        std::vector<KLineNode*> other;
        pane->setNodes(&other);
        EXPECT_EQ(pane->getValues().getBarCount(), 0) << type;
        pane->updateValueLabels(nodes[10]);
        EXPECT_EQ(pane->getLineLabels()[0]->getString(), " ") << type;
        pane->setNodes(&nodes);
    }
}

TEST_F(IndicatorAverageOverlayTest, SettingsTitlesAndLabelsOfEachOverlay)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    const struct {
        int type;
        std::vector<IndicatorLineSetting> given;
        std::vector<int> cycles;  // as kept, clamped where used
        const char* title;
        const char* param;
        std::vector<std::string> prefixes;
    } cases[] = {
        // Three lines, only the first cycle counts and it is at least 2.
        {INDICATOR_BOLL, linesOf({1, 500, 0}), {2, 500, 0}, "BOLL(2)", "(2)", {"U:", "M:", "L:"}},
        {INDICATOR_BOLL, {}, {20, 20, 20}, "BOLL(20)", "(20)", {"U:", "M:", "L:"}},
        // Six cycles clamped to 1 ... 100; the title shows three.
        {INDICATOR_PBX, linesOf({0, 2, 3, 4, 5, 101}), {1, 2, 3, 4, 5, 100}, "PBX(1,2,3)", "(1,2,3,4,5,100)",
         {"PBX1:", "PBX2:", "PBX3:", "PBX4:", "PBX5:", "PBX100:"}},
        {INDICATOR_PBX, linesOf({4}), {4, 6, 9, 13, 18, 24}, "PBX(4,6,9)", "(4,6,9,13,18,24)",
         {"PBX4:", "PBX6:", "PBX9:", "PBX13:", "PBX18:", "PBX24:"}},
        {INDICATOR_RAIL, linesOf({400, 5, 7}), {300, 5, 7}, "RAIL(300)", "(300)",
         {"MA_CLOSE:", "MA_HIGH:", "MA_LOW:"}},
        {INDICATOR_SMMA, linesOf({0, 8, 5, 301}), {1, 8, 5, 300}, "SMMA(1)", "(1)", {"JAW:", "TEETH:", "LIPS:"}},
        // Three lines instead of four: the defaults.
        {INDICATOR_SMMA, linesOf({1, 2, 3}), {13, 8, 5, 3}, "SMMA(13)", "(13)", {"JAW:", "TEETH:", "LIPS:"}},
        {INDICATOR_WMA, linesOf({1, 0, 999, 5}), {1, 0, 999, 5}, "WMA(1)", "(1)", {"WMA1:", "WMA2:", "WMA3:", "WMA4:"}},
        {INDICATOR_WMA, linesOf({1, 2, 3}), {14, 14, 14, 14}, "WMA(14)", "(14)", {"WMA1:", "WMA2:", "WMA3:", "WMA4:"}},
    };
    for (const auto& c : cases) {
        AverageOverlay* pane = overlay(c.type, c.given);
        ASSERT_NE(pane, nullptr) << c.title;
        EXPECT_EQ(pane->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(pane->getParamText(), c.param) << c.title;
        EXPECT_EQ(cyclesOf(*pane), c.cycles) << c.title;
        EXPECT_EQ(pane->getHeightRatio(), 0) << c.title;
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        const std::vector<Label*>& labels = pane->getLineLabels();
        ASSERT_EQ(labels.size(), c.prefixes.size()) << c.title;
        KLineNode* node = nodes[30];
        pane->updateValueLabels(node);
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->getString(),
                      formatIndicatorValue(c.prefixes[i], pane->getValues().getValue(int(i), node->index)))
                << c.title;
            EXPECT_EQ(labels[i]->getColor(), Color3B::fromColor4F(lines[i].color)) << c.title << " label " << i;
            // From the fourth on each label is chained after the one before.
            if (i >= 3) {
                EXPECT_EQ(labels[i]->getParent(), labels[i - 1]) << c.title;
                EXPECT_FLOAT_EQ(labels[i]->getPositionX(), labels[i - 1]->getContentSize().width + 10);
            }
        }
        EXPECT_FALSE(pane->getTitleLabel()->isVisible()) << c.title;
    }
}

TEST_F(IndicatorAverageOverlayTest, TheBandStartsAfterBarNAndSitsOnTheCandlesInEveryMapping)
{
    ASSERT_NO_FATAL_FAILURE(show(30));
    ASSERT_EQ(view->getVisibleNodes().front()->index, 0);
    ASSERT_EQ(view->getPointStep(), 1);
    AverageOverlay* band = overlay(INDICATOR_BOLL, linesOf({5, 5, 5}));
    ASSERT_NE(band, nullptr);
    // Bars 0 to 5 read 0 in the header.
    band->updateValueLabels(nodes[5]);
    EXPECT_EQ(band->getLineLabels()[0]->getString(), "U:0.00000");
    auto expectOnCandles = [&](int mode) {
        band->computePoints(mode, 1);
        const std::vector<KLineNode*> from = visibleFrom(6);
        // The candles' own mapping, from the wick tops of two of them (the
        // candles stand on whole pixels).
        const KLineNode& a = *view->getVisibleNodes().front();
        const KLineNode& b = *view->getVisibleNodes().back();
        const float ya = a.points[KLineNode::WickTop].y;
        const float slope = (b.points[KLineNode::WickTop].y - ya) / (b.high - a.high);
        for (int line = BOLLCalculator::UPPER; line <= BOLLCalculator::LOWER; ++line) {
            const std::vector<Vec2>& points = band->getPoints()[size_t(line)];
            ASSERT_EQ(points.size(), from.size()) << "mode " << mode;
            for (size_t i = 0; i < from.size(); ++i) {
                const float value = band->getValues().getValue(line, from[i]->index);
                EXPECT_FLOAT_EQ(points[i].x, from[i]->points[KLineNode::WickTop].x);
                EXPECT_NEAR(points[i].y, ya + (value - a.high) * slope, 1.0f)
                    << "mode " << mode << " line " << line << " bar " << from[i]->index;
            }
        }
        // The middle line of flat closes would be the candles' close: the
        // middle of bar i is the mean of closes, here a candle price too.
        const KLineNode* node = from.front();
        const float middle = band->getValues().getValue(BOLLCalculator::MIDDLE, node->index);
        EXPECT_NEAR(middle, node->close - 2, 1e-4f);
    };
    inEveryMapping(expectOnCandles);
}

TEST_F(IndicatorAverageOverlayTest, LinesRunThroughTheirPointsAboveTheViewsFoot)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    // A line whose value is still 0 maps far below the foot and gets no
    // point; from its first value on every visible bar gives one.
    const struct {
        int type;
        std::vector<IndicatorLineSetting> settings;
        int firstIndex;  // of line 1
    } cases[] = {
        {INDICATOR_PBX, linesOf({2, 6, 9, 13, 18, 24}), 7},
        {INDICATOR_RAIL, linesOf({10, 28, 28}), 9},
        {INDICATOR_SMMA, linesOf({6, 3, 2, 1}), 5},
        {INDICATOR_WMA, linesOf({8, 14, 14, 14}), 7},
    };
    for (const auto& c : cases) {
        AverageOverlay* pane = overlay(c.type, c.settings);
        ASSERT_NE(pane, nullptr) << c.type;
        ASSERT_GT(view->priceToY(0), -1e6f);
        ASSERT_LT(view->priceToY(0), 0) << "price 0 lies below the view";
        EXPECT_EQ(xsOf(pane->getPoints()[0]), xsOf(visibleFrom(c.firstIndex))) << "type " << c.type;
    }
}

}  // namespace
