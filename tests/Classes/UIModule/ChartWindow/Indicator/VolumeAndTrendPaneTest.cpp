// The on-balance volume, swing, TRIX, average-based and trend panes made by
// the factory over a K-line view of made-up bars (closing at 101 + index):
// their line settings and titles, ranges and axis texts, points, value
// labels and value box.

#include "IndicatorPaneFixture.h"

#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorABV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorASI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBBI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKBY.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKX.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMMV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOBV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTRIX.h"

#include <cmath>

using namespace engine;

namespace {

using VolumeAndTrendPaneTest = IndicatorPaneTest;

TEST_F(VolumeAndTrendPaneTest, SettingsAreClampedAndGiveTheTitle)
{
    const struct {
        int type;
        // Empty means that the pane takes its default cycles.
        std::vector<IndicatorLineSetting> given;
        // What the pane keeps after clamping. The limits differ by type: the ABV averages go from
        // 1 to 300, the first ASI cycle starts at 5, and the first two of MMV stay within 2 to 99.
        // Some cycles are fixed whatever is given, such as the first of ABV and OBV (7 becomes 1)
        // and of DKX (3 becomes 10).
        std::vector<int> cycles;
        // The title leaves out cycles the user cannot set: ABV keeps three but names two, DKX
        // keeps two but names one, and OBV and SI show no brackets at all.
        const char* title;
        const char* params;
    } cases[] = {
        {INDICATOR_ABV, {}, {1, 26, 12}, "ABV(12,26)", "(12,26)"},
        {INDICATOR_ABV, linesOf({7, 400, 0}), {1, 300, 1}, "ABV(1,300)", "(1,300)"},
        {INDICATOR_OBV, {}, {1}, "OBV", ""},
        {INDICATOR_OBV, linesOf({7}), {1}, "OBV", ""},
        {INDICATOR_ASI, {}, {26, 10}, "ASI(26,10)", "(26,10)"},
        {INDICATOR_ASI, linesOf({1, 500}), {5, 300}, "ASI(5,300)", "(5,300)"},
        {INDICATOR_SI, linesOf({9}), {1}, "SI", ""},
        {INDICATOR_TRIX, {}, {12, 20}, "TRIX(12,20)", "(12,20)"},
        {INDICATOR_TRIX, linesOf({0, 301}), {1, 300}, "TRIX(1,300)", "(1,300)"},
        {INDICATOR_BBI, {}, {24, 12, 6, 3}, "BBI(24,12,6,3)", "(24,12,6,3)"},
        {INDICATOR_BBI, linesOf({0, 301, 6, 3}), {1, 300, 6, 3}, "BBI(1,300,6,3)", "(1,300,6,3)"},
        {INDICATOR_DKX, {}, {10, 10}, "DKX(10)", "(10)"},
        {INDICATOR_DKX, linesOf({3, 0}), {10, 0}, "DKX(10)", "(10)"},
        {INDICATOR_DKBY, {}, {13, 21, 8}, "DKBY(13,21,8)", "(13,21,8)"},
        {INDICATOR_DMA, {}, {12, 50, 14}, "DMA(12,50,14)", "(12,50,14)"},
        {INDICATOR_DMA, linesOf({0, 400, 14}), {1, 300, 14}, "DMA(1,300,14)", "(1,300,14)"},
        {INDICATOR_MMV, {}, {55, 22, 20}, "MMV(55,22,20)", "(55,22,20)"},
        {INDICATOR_MMV, linesOf({1, 200, 0}), {2, 99, 1}, "MMV(2,99,1)", "(2,99,1)"},
    };
    for (const auto& c : cases) {
        // DMA, ABV and others appear twice with different settings, so the title is added to tell
        // their failures apart.
        const std::string name = std::string(findIndicatorType(c.type)->name) + " " + c.title;
        IndicatorBase* pane = IndicatorBase::createByType(view, 400, 150, c.type, c.given);
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_EQ(cyclesOf(*pane), c.cycles) << name;
        EXPECT_EQ(pane->getTitleLabel()->getString(), c.title) << name;
        EXPECT_EQ(pane->getParamText(), c.params) << name;
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        // The first value label takes the colour of the first line setting, which ties the text to
        // the line it describes.
        EXPECT_EQ(pane->getValueLabel(0)->getColor(), Color3B::fromColor4F(lines[0].color)) << name;
    }
}

// ---- ABV and OBV

TEST_F(VolumeAndTrendPaneTest, OBVShowsWholeUnitsOnItsAxisLabelsAndInItsValueBox)
{
    // A fatal failure inside a helper leaves only that helper. The wrapper ends the test too,
    // before it uses a view without bars.
    ASSERT_NO_FATAL_FAILURE(show(40));
    // The sums run from bar 0, and the checks below expect bar 0 to be in view but without a
    // point, so the test needs it on screen.
    ASSERT_EQ(view->getVisibleNodes().front()->index, 0);
    // Every bar rises with 150,000: bar i shows 1.5 x (i + 1), truncated.
    for (KLineNode* node : nodes)
        node->volume = 150000;
    // Adding the pane already computes and lays it out, as the labels are read without a further
    // call. The volumes therefore have to be set before this line.
    auto* obv = addIndicator<IndicatorOBV>(INDICATOR_OBV);
    ASSERT_NE(obv, nullptr);
    const int last = view->getVisibleNodes().back()->index;
    // With bar 39 last in view this is 1.5 x 40 = 60. The same rule gives bar 3 its label of 6.
    const int64_t top = int64_t(1.5 * (last + 1));
    // Bar 0 on screen does not count: the range starts from 0.
    EXPECT_EQ(obv->getAxisLabels()[0]->getString(), "0");
    EXPECT_FALSE(obv->getAxisLabels()[1]->isVisible());
    EXPECT_EQ(obv->getAxisLabels()[2]->getString(), std::to_string(top));
    EXPECT_DOUBLE_EQ(obv->getMaxValue(), double(top));
    EXPECT_DOUBLE_EQ(obv->getMinValue(), 0);
    // The line starts at bar 1 and its last point touches the top of the drawing height, because
    // the newest bar has the largest sum.
    EXPECT_EQ(xsOf(obv->getPoints()[0]), xsOf(visibleFrom(1)));
    EXPECT_FLOAT_EQ(obv->getPoints()[0].back().y, kDrawHeight + kBottom);
    obv->updateValueLabels(nodes[3]);
    EXPECT_EQ(obv->getValueLabel(0)->getString(), "OBV:6");
    // The value box: a quarter up the drawing height.
    obv->onMouseMoveAt(400, kBottom + kDrawHeight / 4);
    EXPECT_EQ(obv->getValueBoxLabel()->getString(), formatIndicatorValue("", double(top) / 4));

    // All equal on screen: the whole drawing height is one unit and the
    // line lies on the bottom margin.
    for (KLineNode* node : nodes)
        node->volume = 0;
    // The pane holds computed sums, so changed volumes show up only after computeAll. The scale
    // comes next and the points last, since they are placed with that scale.
    obv->computeAll();
    std::vector<KLineNode*> later = visibleFrom(20);
    // The pane is given the address of a local list, so the view's own list has to be put back
    // before the test ends and this one is destroyed.
    obv->setVisibleNodes(&later);
    obv->computeScale(6, 3);
    obv->computePoints(0, 1);
    EXPECT_DOUBLE_EQ(obv->getPixelsPerUnit(), kDrawHeight);
    for (const Vec2& point : obv->getPoints()[0])
        EXPECT_FLOAT_EQ(point.y, kBottom);
    obv->setVisibleNodes(&view->getVisibleNodes());
}

TEST_F(VolumeAndTrendPaneTest, ABVDrawsItsAveragesInTheScaleOfTheOBV)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    for (KLineNode* node : nodes)
        node->volume = 100000;
    auto* abv = addIndicator<IndicatorABV>(INDICATOR_ABV);
    ASSERT_NE(abv, nullptr);
    // One line for the OBV itself and one for each of the two averages, in the order of the value
    // labels.
    ASSERT_EQ(abv->getPoints().size(), 3u);
    const OnBalanceVolumeCalculator& values = abv->getCalculator();
    // A volume of 100,000 counts as one unit, so bar 10 has gathered 11 units.
    abv->updateValueLabels(nodes[10]);
    EXPECT_EQ(abv->getValueLabel(0)->getString(), "OBV:11");
    EXPECT_EQ(abv->getValueLabel(1)->getString(),
              "ABV1:" + std::to_string(values.getAverage(OnBalanceVolumeCalculator::FIRST, 10)));
    EXPECT_EQ(abv->getValueLabel(2)->getString(),
              "ABV2:" + std::to_string(values.getAverage(OnBalanceVolumeCalculator::SECOND, 10)));
    // The averages lag below the OBV and share its mapping.
    const float ppu = float(abv->getShownPixelsPerUnit());
    // The last point belongs to the last bar in view, and the expected height uses bar 39; the two
    // agree only while the view reaches the newest bar.
    const Vec2& average = abv->getPoints()[2].back();
    EXPECT_FLOAT_EQ(
        average.y,
        float(values.getAverage(OnBalanceVolumeCalculator::SECOND, 39) - int64_t(abv->getMinValue())) * ppu + kBottom);
    // The OBV rises with every bar, so an average over past bars has to lie lower than the newest
    // value.
    EXPECT_LT(average.y, abv->getPoints()[0].back().y);
}

// ---- ASI, SI and TRIX

TEST_F(VolumeAndTrendPaneTest, SwingAndTRIXRangesAreSymmetricWithZeroInTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(show(60));
    for (int type : {INDICATOR_ASI, INDICATOR_SI, INDICATOR_TRIX}) {
        // These panes come straight from the factory, so the test itself places them, computes the
        // values and then the scale, in that order.
        IndicatorBase* pane = IndicatorBase::createByType(view, 800, 300, type, {});
        ASSERT_NE(pane, nullptr);
        place(pane, 800, 300);
        pane->computeAll();
        pane->computeScale(6, 3);
        const double m = pane->getMaxValue();
        // Without this check a pane that computed nothing would pass, as a range from -0 to 0 is
        // symmetric too.
        EXPECT_GT(m, 0) << pane->getName();
        EXPECT_DOUBLE_EQ(pane->getMinValue(), -m) << pane->getName();
        EXPECT_EQ(axisTexts(*pane),
                  (std::vector<std::string>{formatIndicatorValue("", -m), "0", formatIndicatorValue("", m)}))
            << pane->getName();
    }
}

TEST_F(VolumeAndTrendPaneTest, ASIPointsStartAtItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(show(60));
    // A window of 5 bars and an average of 3.
    auto* asi = addIndicator<IndicatorASI>(INDICATOR_ASI, linesOf({5, 3}));
    ASSERT_NE(asi, nullptr);
    EXPECT_EQ(xsOf(asi->getPoints()[0]), xsOf(visibleFrom(5)));
    // The average starts at the same bar as the ASI and not three bars later, so both lines have
    // equally many points.
    EXPECT_EQ(xsOf(asi->getPoints()[1]), xsOf(visibleFrom(5)));
    asi->updateValueLabels(nodes[20]);
    EXPECT_EQ(asi->getValueLabel(0)->getString(),
              formatIndicatorValue("ASI:", asi->getCalculator().getValue(ASICalculator::ASI, 20)));
    EXPECT_EQ(asi->getValueLabel(1)->getString(),
              formatIndicatorValue("ASIMA:", asi->getCalculator().getValue(ASICalculator::ASIMA, 20)));
}

TEST_F(VolumeAndTrendPaneTest, TRIXLabelsBothLinesAndASecondUpdateOfTheNewestBarChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(show(60));
    auto* trix = addIndicator<IndicatorTRIX>(INDICATOR_TRIX, linesOf({4, 3}));
    ASSERT_NE(trix, nullptr);
    trix->updateValueLabels(nodes[30]);
    EXPECT_EQ(trix->getValueLabel(0)->getString(),
              formatIndicatorValue("TRIX:", trix->getCalculator().getValue(TRIXCalculator::TRIX, 30)));
    EXPECT_EQ(trix->getValueLabel(1)->getString(),
              formatIndicatorValue("TRIXMA:", trix->getCalculator().getValue(TRIXCalculator::SIGNAL, 30)));
    // Bar 59 is the newest of the 60. TRIX builds on earlier results, so updating the same bar
    // again has to start from the state before it. Building on its own last result would move the
    // value with every tick.
    const float before = trix->getCalculator().getValue(TRIXCalculator::TRIX, 59);
    trix->computeBar(nodes.back());
    trix->computeBar(nodes.back());
    EXPECT_EQ(trix->getCalculator().getValue(TRIXCalculator::TRIX, 59), before);
}

// ---- BBI, DKX and DMA

TEST_F(VolumeAndTrendPaneTest, BBIRangeFollowsTheClosesWhileTheIndexIsZero)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    // The second cycle of 100 is longer than the 40 bars loaded, which keeps the index at 0.
    auto* bbi = addIndicator<IndicatorBBI>(INDICATOR_BBI, linesOf({24, 100, 6, 3}));
    ASSERT_NE(bbi, nullptr);
    std::vector<KLineNode*> later = visibleFrom(30);
    bbi->setVisibleNodes(&later);
    bbi->computeScale(6, 3);
    bbi->computePoints(0, 1);
    // Bars close at 101 + index, so the range starts at 131 for bar 30. Had the index value of 0
    // counted, the minimum would be 0 and the closes would be squeezed against the top.
    EXPECT_DOUBLE_EQ(bbi->getMinValue(), 101 + 30);
    EXPECT_DOUBLE_EQ(bbi->getMaxValue(), 101 + later.back()->index);
    EXPECT_EQ(axisTexts(*bbi),
              (std::vector<std::string>{formatIndicatorValue("", 131), formatIndicatorValue("", bbi->getMaxValue())}));
    // BBI lies at 0, far below; the close runs through the pane.
    EXPECT_EQ(bbi->getCalculator().getValue(BBICalculator::BBI, 35), 0);
    EXPECT_FLOAT_EQ(bbi->getPoints()[1].front().y, kBottom);
    EXPECT_FLOAT_EQ(bbi->getPoints()[1].back().y, kDrawHeight + kBottom);
    bbi->updateValueLabels(nodes[35]);
    EXPECT_EQ(bbi->getValueLabel(1)->getString(), formatIndicatorValue("CLOSE:", 136));
    bbi->setVisibleNodes(&view->getVisibleNodes());
}

TEST_F(VolumeAndTrendPaneTest, DKXBarsBeforeTwentyGetPointsAtZero)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* dkx = addIndicator<IndicatorDKX>(INDICATOR_DKX);
    ASSERT_NE(dkx, nullptr);
    // The points begin at bar 10, although the DKX has no value before bar 20. The bars between
    // are drawn at 0, which pulls the bottom of the range down to 0.
    EXPECT_EQ(xsOf(dkx->getPoints()[0]), xsOf(visibleFrom(10)));
    // Zero is on screen, so it is the bottom of the range.
    EXPECT_DOUBLE_EQ(dkx->getMinValue(), 0);
    EXPECT_FLOAT_EQ(dkx->getPoints()[0].front().y, kBottom);
    dkx->updateValueLabels(nodes[25]);
    EXPECT_EQ(dkx->getValueLabel(0)->getString(),
              formatIndicatorValue("DKX:", dkx->getCalculator().getValue(DKXCalculator::DKX, 25)));
}

TEST_F(VolumeAndTrendPaneTest, DMAMiddleLabelReadsTheMiddleOfItsRange)
{
    ASSERT_NO_FATAL_FAILURE(show(60));
    // On closes rising by one, the average of 2 lies 0.5 below the close and the average of 6 lies
    // 2.5 below it, hence a difference of 2.
    auto* dma = addIndicator<IndicatorDMA>(INDICATOR_DMA, linesOf({2, 6, 3}));
    ASSERT_NE(dma, nullptr);
    // Rising by one the difference is 2 throughout; a zigzag on top moves
    // it, all above 0.
    EXPECT_DOUBLE_EQ(dma->getMinValue(), 2);
    std::vector<KLineNode*> later = visibleFrom(30);
    // Adds 0, 1 or 2 by turns from bar 30 on. The nodes belong to the fixture and the pane has
    // already computed them, so computeAll has to follow.
    for (KLineNode* node : later)
        node->close += float(node->index % 3);
    dma->computeAll();
    dma->setVisibleNodes(&later);
    dma->computeScale(6, 3);
    const double high = dma->getMaxValue();
    const double low = dma->getMinValue();
    // With the whole range above 0, a middle label fixed at 0, as the symmetric panes have, would
    // not match the text expected below.
    EXPECT_GT(low, 0);
    EXPECT_EQ(axisTexts(*dma),
              (std::vector<std::string>{formatIndicatorValue("", low), formatIndicatorValue("", (high + low) / 2),
                                        formatIndicatorValue("", high)}));
    dma->setVisibleNodes(&view->getVisibleNodes());
}

TEST_F(VolumeAndTrendPaneTest, DKBYRangeReachesTheLargestSizeOfAValue)
{
    ASSERT_NO_FATAL_FAILURE(show(60));
    // From bar 30 every bar closes at its high: SELL falls towards -10.
    for (KLineNode* node : nodes)
        if (node->index >= 30)
            node->close = node->high;
    // Added after the closes were changed, so its first computation already sees them.
    auto* dkby = addIndicator<IndicatorDKBY>(INDICATOR_DKBY, linesOf({3, 5, 2}));
    ASSERT_NE(dkby, nullptr);
    std::vector<KLineNode*> later = visibleFrom(30);
    dkby->setVisibleNodes(&later);
    dkby->computeScale(6, 3);
    dkby->computePoints(0, 1);
    // Starting at 0 is enough because sizes are compared, not signed values.
    double top = 0;
    double bottom = 1e9;
    for (const KLineNode* node : later)
        for (int line : {DKBYCalculator::BUY, DKBYCalculator::SELL}) {
            const double value = double(dkby->getCalculator().getValue(line, node->index));
            // The top is the largest absolute value while the bottom keeps its sign. Values of 4
            // and -10, for example, give a range from -10 to 10, not from -10 to 4.
            top = std::max(top, std::fabs(value));
            bottom = std::min(bottom, value);
        }
    EXPECT_LT(bottom, 0);
    EXPECT_DOUBLE_EQ(dkby->getMaxValue(), top);
    EXPECT_DOUBLE_EQ(dkby->getMinValue(), bottom);
    EXPECT_EQ(axisTexts(*dkby),
              (std::vector<std::string>{formatIndicatorValue("", bottom), formatIndicatorValue("", top)}));
    // The second line has a point for every bar of the list, from bar 30 on.
    EXPECT_EQ(xsOf(dkby->getPoints()[1]), xsOf(later));
    dkby->updateValueLabels(nodes[40]);
    EXPECT_EQ(dkby->getValueLabel(1)->getString(),
              formatIndicatorValue("SELL:", dkby->getCalculator().getValue(DKBYCalculator::SELL, 40)));
    dkby->setVisibleNodes(&view->getVisibleNodes());
}

// ---- MMV

TEST_F(VolumeAndTrendPaneTest, MMVIsAnOverlayInTheViewsPriceMapping)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* mmv = addIndicator<IndicatorMMV>(INDICATOR_MMV);
    ASSERT_NE(mmv, nullptr);
    // An overlay draws over the candles and has no price range of its own, so its points are
    // checked against the view's mapping.
    EXPECT_TRUE(mmv->isOverlay());
    // Its row lives in the view's header.
    const std::vector<Node*>& rows = view->getDecorations().getOverlayRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), mmv->getValueLabel(0)), rows.end());
    // From the first visible bar, along the closes where there is no trend.
    const std::vector<Vec2>& points = mmv->getPoints()[0];
    EXPECT_EQ(xsOf(points), xsOf(visibleFrom(0)));
    const float close = nodes[0]->close;
    // The view's mapping: the distance from the low of the range, times the vertical scale, above
    // the plot's bottom edge. A pane with its own scale would miss the candle here.
    EXPECT_FLOAT_EQ(points.front().y,
                    (close - view->getRangeLow()) * view->getVerticalScale() + view->getPlotBottomY());
    mmv->updateValueLabels(nodes[5]);
    // Closes rise by one a bar, so bar 5 lies 5 above bar 0, and without a trend the MMV equals
    // that close.
    EXPECT_EQ(mmv->getValueLabel(0)->getString(), formatIndicatorValue("MMV:", close + 5));
    // The title label stays hidden, as the row in the view's header takes its place.
    EXPECT_FALSE(mmv->getTitleLabel()->isVisible());
}

} // namespace
