// The price overlays BOLL, PBX, RAIL, SMMA and WMA over a K-line view of
// made-up bars: their settings and titles, their value rows in the view's
// header and where their lines stand.

#include "IndicatorPaneFixture.h"

#include "Classes/UIModule/ChartWindow/Indicator/AverageOverlay.h"
#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"

using namespace engine;

namespace {

class PriceOverlayPaneTest : public IndicatorPaneTest {
protected:
    AverageOverlay* overlay(int type, const std::vector<IndicatorLineSetting>& settings = {})
    {
        AverageOverlay* pane = addIndicator<AverageOverlay>(type, settings, 800, 300);
        if (pane != nullptr)
            pane->computePoints(view->getVerticalMode(), 1);
        return pane;
    }
};

TEST_F(PriceOverlayPaneTest, SettingsTitlesAndLabelsOfEachOverlay)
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

TEST_F(PriceOverlayPaneTest, TheBandStartsAfterBarNAndSitsOnTheCandlesInEveryMapping)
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
        ASSERT_EQ(view->getVerticalMode(), mode);
        view->applyVerticalScale(view->getVerticalScale(), 1.0f);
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
    expectOnCandles(DrawingKLine::kAnchoredBottom);
    nodes[int(view->getVisibleNodes().size()) / 2]->low -= 20;
    view->updatePriceRange();
    expectOnCandles(DrawingKLine::kAnchoredTop);
    view->stretchVertically(1.5f);
    expectOnCandles(DrawingKLine::kFree);
}

TEST_F(PriceOverlayPaneTest, LinesRunThroughTheirPointsAboveTheViewsFoot)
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
