// The oscillator sub-panes made by the factory over a K-line view of made-up
// bars (rising by one price unit a bar unless a test moves them): their
// line settings, titles and axis texts, ranges, points, level lines and
// value labels.

#include "IndicatorPaneFixture.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCCI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorKDJ.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorROC.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorVR.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The pane's level lines at the heights, its two axis labels beside them
// and both lines ending 15 points before the wider label.
::testing::AssertionResult levelsAt(const IndicatorBase& pane, const std::vector<IndicatorBase::LevelLine>& levels,
                                    float upper, float lower)
{
    const std::vector<Label*>& axis = pane.getAxisLabels();
    const float width = pane.getContentSize().width;
    const float end = width - std::max(axis[0]->getContentSize().width, axis[1]->getContentSize().width) - 15;
    const struct {
        const char* what;
        float value, expected;
    } checks[] = {
        {"upper line", levels[0].y, upper},
        {"lower line", levels[1].y, lower},
        {"upper label", axis[1]->getPositionY(), upper},
        {"lower label", axis[0]->getPositionY(), lower},
        {"label x", axis[1]->getPositionX(), width - 10},
        {"upper end", levels[0].endX, end},
        {"lower end", levels[1].endX, end},
    };
    for (const auto& c : checks)
        if (std::fabs(c.value - c.expected) > 0.001f)
            return ::testing::AssertionFailure() << c.what << " at " << c.value << ", not " << c.expected;
    return ::testing::AssertionSuccess();
}

using OscillatorPaneTest = IndicatorPaneTest;

// ---- settings

TEST_F(OscillatorPaneTest, SettingsAreClampedAndGiveTheTitleAndTheAxis)
{
    const struct {
        int type;
        std::vector<IndicatorLineSetting> given;
        std::vector<int> cycles;
        const char* title;
        const char* params;
        // Before any range is computed; none for panes that write them then.
        std::vector<std::string> axis;
    } cases[] = {
        {INDICATOR_KDJ, {}, {9, 3, 3}, "KDJ(9,3,3)", "(9,3,3)", {"0", "50", "100"}},
        {INDICATOR_KDJ, linesOf({1, 5000, 3}), {2, 3650, 3}, "KDJ(2,3650,3)", "(2,3650,3)", {"0", "50", "100"}},
        {INDICATOR_RSI, linesOf({6, 14, 24, 70}), {6, 14, 24, 70, 30}, "RSI(6,14,24)", "(14)", {"30%", "70%"}},
        {INDICATOR_RSI, linesOf({1, 200, 24, 100, 0}), {2, 100, 24, 99, 1}, "RSI(2,100,24)", "(14)", {"1%", "99%"}},
        {INDICATOR_RS, linesOf({5, 14, 20}), {5, 14}, "RS(5,14)", "(14)", {}},
        {INDICATOR_RS, linesOf({1, 101}), {2, 100}, "RS(2,100)", "(14)", {}},
        {INDICATOR_CCI, {}, {14, 100}, "CCI(14)", "(14)", {"-100", "100"}},
        {INDICATOR_CCI, linesOf({1, 4000}), {2, 3650}, "CCI(2)", "(2)", {"-3650", "3650"}},
        {INDICATOR_DMI, {}, {6, 6, 14, 14}, "DMI(6,6)", "(6,6)", {"0", "50", "100"}},
        {INDICATOR_DMI, linesOf({0, 500, 0, 500}), {1, 300, 1, 300}, "DMI(1,300)", "(1,300)", {"0", "50", "100"}},
        {INDICATOR_ROC, {}, {12, 6}, "ROC(12,6)", "(12,6)", {}},
        {INDICATOR_ROC, linesOf({200, 80}), {100, 50}, "ROC(100,50)", "(100,50)", {}},
        {INDICATOR_ROC, linesOf({0, 0}), {1, 1}, "ROC(1,1)", "(1,1)", {}},
        {INDICATOR_VR, {}, {26, 100, 200}, "VR(26)", "(26,100,200)", {"100%", "200%"}},
        {INDICATOR_VR, linesOf({26, 200, 100}), {26, 150, 150}, "VR(26)", "(26,150,150)", {"150%", "150%"}},
        {INDICATOR_VR, linesOf({0, 0, 400}), {1, 1, 300}, "VR(1)", "(1,1,300)", {"1%", "300%"}},
    };
    for (const auto& c : cases) {
        const std::string name = findIndicatorType(c.type)->name + std::string(" ") + c.title;
        IndicatorBase* pane = IndicatorBase::createByType(view, 400, 150, c.type, c.given);
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_EQ(cyclesOf(*pane), c.cycles) << name;
        EXPECT_EQ(pane->getTitleLabel()->getString(), c.title) << name;
        EXPECT_EQ(pane->getParamText(), c.params) << name;
        if (!c.axis.empty()) {
            EXPECT_EQ(axisTexts(*pane), c.axis) << name;
        }
    }
}

TEST_F(OscillatorPaneTest, EachPaneIsItsOwnClassWithValueLabelsInItsLineColours)
{
    const struct {
        int type;
        int labels;
    } cases[] = {
        {INDICATOR_KDJ, 3}, {INDICATOR_RSI, 3}, {INDICATOR_RS, 2}, {INDICATOR_CCI, 1},
        {INDICATOR_DMI, 3}, {INDICATOR_ROC, 2}, {INDICATOR_VR, 1},
    };
    for (const auto& c : cases) {
        IndicatorBase* pane = IndicatorBase::createByType(view, 400, 150, c.type, {});
        ASSERT_NE(pane, nullptr);
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        for (int i = 0; i < c.labels; ++i)
            EXPECT_EQ(pane->getValueLabel(i)->getColor(), Color3B::fromColor4F(lines[size_t(i)].color))
                << pane->getName() << " label " << i;
    }
    auto* dmi = dynamic_cast<IndicatorDMI*>(IndicatorBase::createByType(view, 400, 150, INDICATOR_DMI, {}));
    ASSERT_NE(dmi, nullptr);
    std::vector<IndicatorLineSetting> lines;
    dmi->getLineSettings(lines);
    EXPECT_EQ(dmi->getFourthValueLabel()->getColor(), Color3B::fromColor4F(lines[3].color));
}

// ---- RSI and RS

TEST_F(OscillatorPaneTest, RSIRunsFromZeroToAHundredWithItsLevelLabelsOnTheLevelLines)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* rsi = addIndicator<IndicatorRSI>(INDICATOR_RSI);
    ASSERT_NE(rsi, nullptr);
    EXPECT_DOUBLE_EQ(rsi->getMinValue(), 0);
    EXPECT_DOUBLE_EQ(rsi->getMaxValue(), 100);
    EXPECT_DOUBLE_EQ(rsi->getPixelsPerUnit(), kDrawHeight / 100.0);
    for (float height : {300.0f, 200.0f}) {
        rsi->setViewSize(800, int(height));
        const float draw = height - kBottom - 2;
        EXPECT_TRUE(levelsAt(*rsi, rsi->getLevelLines(), 70 * 0.01f * draw + kBottom, 30 * 0.01f * draw + kBottom))
            << height;
    }
}

TEST_F(OscillatorPaneTest, RSIPointsStartAtTheSmallestCycleAndLabelsNameTheirCycles)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    ASSERT_EQ(view->getVisibleNodes().front()->index, 0);
    auto* rsi = addIndicator<IndicatorRSI>(INDICATOR_RSI, linesOf({12, 4, 24, 70, 30}));
    ASSERT_NE(rsi, nullptr);
    // Bars rising by one: gain 1 and loss 1 (none fell), so every value is 50.
    const std::vector<std::vector<Vec2>>& points = rsi->getPoints();
    ASSERT_EQ(points.size(), 3u);
    for (const std::vector<Vec2>& line : points)
        EXPECT_EQ(xsOf(line), xsOf(visibleFrom(4)));
    EXPECT_FLOAT_EQ(points[0].back().y, 50 * kDrawHeight / 100 + kBottom);
    rsi->updateValueLabels(nodes[30]);
    EXPECT_EQ(rsi->getValueLabel(0)->getString(), "RSI(12):50.0000");
    EXPECT_EQ(rsi->getValueLabel(1)->getString(), "RSI(4):50.0000");
    EXPECT_EQ(rsi->getValueLabel(2)->getString(), "RSI(24):50.0000");
    // Bar 5 has no value of cycle 12 yet.
    rsi->updateValueLabels(nodes[5]);
    EXPECT_EQ(rsi->getValueLabel(0)->getString(), "RSI(12):0.00000");
}

TEST_F(OscillatorPaneTest, RSFollowsTheVisibleValues)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* rs = addIndicator<IndicatorRS>(INDICATOR_RS);
    ASSERT_NE(rs, nullptr);
    // Bar 0 on screen counts with its 0; the rest read 1 (gain 1, loss 1).
    EXPECT_DOUBLE_EQ(rs->getMinValue(), 0);
    EXPECT_DOUBLE_EQ(rs->getMaxValue(), 1);
    EXPECT_EQ(axisTexts(*rs), (std::vector<std::string>{"0.00000", "1.00000"}));
    EXPECT_EQ(xsOf(rs->getPoints()[0]), xsOf(visibleFrom(5)));
    EXPECT_FLOAT_EQ(rs->getPoints()[0].back().y, kDrawHeight + kBottom);
    rs->updateValueLabels(nodes[20]);
    EXPECT_EQ(rs->getValueLabel(1)->getString(), "RS(14):1.00000");

    // Equal values everywhere: the range divides by 1 and the lines lie on
    // the bottom margin.
    std::vector<KLineNode*> later = visibleFrom(20);
    rs->setVisibleNodes(&later);
    rs->computeScale(6, 3);
    rs->computePoints(0, 1);
    EXPECT_DOUBLE_EQ(rs->getPixelsPerUnit(), kDrawHeight);
    ASSERT_FALSE(rs->getPoints()[1].empty());
    for (const Vec2& point : rs->getPoints()[1])
        EXPECT_FLOAT_EQ(point.y, kBottom);
}

// ---- CCI

TEST_F(OscillatorPaneTest, CCILevelLabelsSitOnTheLevelLinesWhateverTheRange)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* cci = addIndicator<IndicatorCCI>(INDICATOR_CCI);
    ASSERT_NE(cci, nullptr);
    EXPECT_EQ(axisTexts(*cci), (std::vector<std::string>{"-100", "100"}));
    // Bar 0 on screen counts whatever its index: its typical price over
    // 0.015 is held at 1000.
    EXPECT_DOUBLE_EQ(cci->getMaxValue(), 1000);
    std::vector<KLineNode*> later = visibleFrom(30);
    const std::vector<KLineNode*>* ranges[] = {&view->getVisibleNodes(), &later};
    for (const std::vector<KLineNode*>* shown : ranges) {
        cci->setVisibleNodes(shown);
        cci->computeScale(6, 3);
        const double m = cci->getMaxValue();
        EXPECT_DOUBLE_EQ(cci->getMinValue(), -m);
        EXPECT_TRUE(levelsAt(*cci, cci->getLevelLines(), float(std::trunc(100 * (140 / m) + kBottom + 140)),
                             float(std::trunc(kBottom + 140 - 100 * (140 / m)))))
            << m;
    }
    // From bar 28 the typical price stands 6.83 over the average of the 14
    // closes before and those closes 7.5 from theirs: about 61.
    EXPECT_LT(cci->getMaxValue(), 100);
    cci->computePoints(0, 1);
    EXPECT_EQ(xsOf(cci->getPoints()[0]), xsOf(later));
    cci->setVisibleNodes(&view->getVisibleNodes());
    cci->computeScale(6, 3);
    cci->computePoints(0, 1);
    EXPECT_EQ(xsOf(cci->getPoints()[0]), xsOf(visibleFrom(14)));
    cci->updateValueLabels(nodes[2]);
    EXPECT_EQ(cci->getValueLabel(0)->getString(), "CCI:1000.00");

    // A new level from the settings moves the lines with their labels.
    const double ppu = cci->getPixelsPerUnit();
    ASSERT_EQ(cci->initSetting(linesOf({14, 150})), 2);
    EXPECT_EQ(axisTexts(*cci), (std::vector<std::string>{"-150", "150"}));
    EXPECT_TRUE(levelsAt(*cci, cci->getLevelLines(), float(std::trunc(150 * ppu + kBottom + 140)),
                         float(std::trunc(kBottom + 140 - 150 * ppu))));
}

// ---- KDJ

TEST_F(OscillatorPaneTest, KDJRangeFollowsJAndIsZeroToAHundredWhileJIsZero)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    // Every bar closes at its high: K climbs faster than D and J overshoots.
    for (KLineNode* node : nodes)
        node->close = node->high;
    auto* kdj = addIndicator<IndicatorKDJ>(INDICATOR_KDJ);
    ASSERT_NE(kdj, nullptr);
    const std::vector<float>& j = kdj->getCalculator().getLine(KDJCalculator::J);
    double highest = 0;
    for (const KLineNode* node : visibleFrom(9))
        highest = std::max(highest, double(j[size_t(node->index)]));
    EXPECT_GT(highest, 100);
    EXPECT_DOUBLE_EQ(kdj->getMaxValue(), highest);
    EXPECT_DOUBLE_EQ(kdj->getMinValue(), 0);
    EXPECT_EQ(kdj->getAxisLabels()[2]->getString(), formatIndicatorValue("", highest));
    EXPECT_EQ(kdj->getAxisLabels()[1]->getString(), formatIndicatorValue("", highest / 2));
    // No points below the window.
    EXPECT_EQ(xsOf(kdj->getPoints()[2]), xsOf(visibleFrom(9)));
    kdj->updateValueLabels(nodes[3]);
    EXPECT_EQ(kdj->getValueLabel(0)->getString(), "K:50.0000");
    EXPECT_EQ(kdj->getValueLabel(2)->getString(), "J:50.0000");

    // A long flat market closing at its low: K, D and J fade to nothing.
    std::vector<KLineNode*> flat;
    for (int i = 0; i < 200; ++i) {
        owned.push_back(std::make_unique<KLineNode>(uint32_t(1800000000 + 60 * i), 50, 50, 50, 50, 10, 50, false));
        owned.back()->index = i;
        flat.push_back(owned.back().get());
    }
    kdj->setNodes(&flat);
    kdj->computeAll();
    std::vector<KLineNode*> last(flat.end() - 20, flat.end());
    kdj->setVisibleNodes(&last);
    kdj->computeScale(6, 3);
    EXPECT_LT(std::fabs(kdj->getCalculator().getValue(KDJCalculator::J, 199)), 0.000001f);
    EXPECT_DOUBLE_EQ(kdj->getMinValue(), 0);
    EXPECT_DOUBLE_EQ(kdj->getMaxValue(), 100);
    kdj->setVisibleNodes(&view->getVisibleNodes());
    kdj->setNodes(&nodes);
}

// ---- DMI

TEST_F(OscillatorPaneTest, DMIHasAFixedRangeNoAnimationAndAFourthLabel)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* dmi = addIndicator<IndicatorDMI>(INDICATOR_DMI);
    ASSERT_NE(dmi, nullptr);
    EXPECT_DOUBLE_EQ(dmi->getMinValue(), 0);
    EXPECT_DOUBLE_EQ(dmi->getMaxValue(), 100);
    dmi->resetScale();
    dmi->computeScale(6, 3);
    dmi->computePoints(0, 0);
    EXPECT_DOUBLE_EQ(dmi->getShownPixelsPerUnit(), kDrawHeight / 100.0);
    EXPECT_EQ(axisTexts(*dmi), (std::vector<std::string>{"0", "50", "100"}));
    ASSERT_EQ(dmi->getPoints().size(), 4u);
    for (const std::vector<Vec2>& line : dmi->getPoints())
        EXPECT_EQ(xsOf(line), xsOf(visibleFrom(6)));

    dmi->updateValueLabels(nodes[20]);
    const DMICalculator& values = dmi->getCalculator();
    EXPECT_EQ(dmi->getValueLabel(0)->getString(),
              formatIndicatorValue("DI1:", values.getValue(DMICalculator::PDI, 20)));
    EXPECT_EQ(dmi->getValueLabel(2)->getString(),
              formatIndicatorValue("ADX:", values.getValue(DMICalculator::ADX, 20)));
    Label* fourth = dmi->getFourthValueLabel();
    EXPECT_EQ(fourth->getString(), formatIndicatorValue("ADXR:", values.getValue(DMICalculator::ADXR, 20)));
    EXPECT_FLOAT_EQ(fourth->getPositionX(), dmi->getValueLabel(2)->getContentSize().width + 10);
    EXPECT_EQ(fourth->getParent(), dmi->getValueLabel(2));
    // Hidden with the row when no bar is under the cursor.
    dmi->updateValueLabels(nullptr);
    EXPECT_FALSE(dmi->getValueLabel(0)->isVisible());
}

// ---- ROC

TEST_F(OscillatorPaneTest, ROCRangeIsSymmetricWithZeroInTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    auto* roc = addIndicator<IndicatorROC>(INDICATOR_ROC);
    ASSERT_NE(roc, nullptr);
    // Closes 101 + i: the largest change is bar 12's, 12 over bar 0's 101.
    const double m = double(12.0f / 101 * 100);
    EXPECT_NEAR(roc->getMaxValue(), m, 0.0001);
    EXPECT_DOUBLE_EQ(roc->getMinValue(), -roc->getMaxValue());
    EXPECT_DOUBLE_EQ(roc->getPixelsPerUnit(), kDrawHeight / (2 * roc->getMaxValue()));
    EXPECT_EQ(axisTexts(*roc), (std::vector<std::string>{formatIndicatorValue("", -roc->getMaxValue()), "0",
                                                         formatIndicatorValue("", roc->getMaxValue())}));
    EXPECT_EQ(xsOf(roc->getPoints()[0]), xsOf(visibleFrom(12)));
    // Bar 12's change is the top of the pane.
    EXPECT_NEAR(roc->getPoints()[0].front().y, kDrawHeight + kBottom, 0.01f);

    // Nothing changes on screen: the whole drawing height is one unit.
    for (KLineNode* node : nodes)
        node->close = 100;
    roc->computeAll();
    roc->computeScale(6, 3);
    EXPECT_DOUBLE_EQ(roc->getPixelsPerUnit(), kDrawHeight);
}

// ---- VR

TEST_F(OscillatorPaneTest, VRDrawsNoPointForZeroAndItsLevelsFollowTheRange)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    // Rising to bar 20, falling from bar 21: from bar 23 every window of 3
    // falls and reads 0.
    for (KLineNode* node : nodes)
        node->close = node->index < 20 ? float(node->index) : float(40 - node->index);
    auto* vr = addIndicator<IndicatorVR>(INDICATOR_VR, linesOf({3, 100, 200}));
    ASSERT_NE(vr, nullptr);
    std::vector<KLineNode*> expected;
    for (KLineNode* node : visibleFrom(3))
        if (node->index < 23)
            expected.push_back(node);
    EXPECT_EQ(xsOf(vr->getPoints()[0]), xsOf(expected));
    // Three rising bars of volume 10 over nothing: 3000. Bar 0 does not count,
    // so the smallest value starts from 0.
    EXPECT_DOUBLE_EQ(vr->getMaxValue(), 3000);
    EXPECT_DOUBLE_EQ(vr->getMinValue(), 0);
    const double ppu = kDrawHeight / 3000.0;
    EXPECT_TRUE(levelsAt(*vr, vr->getLevelLines(), float(200 * ppu + kBottom), float(100 * ppu + kBottom)));

    // From bar 21 on the first bar counts for both ends: bar 21's window
    // rises twice (20) and falls once (10).
    std::vector<KLineNode*> later = visibleFrom(21);
    vr->setVisibleNodes(&later);
    vr->computeScale(6, 3);
    vr->computePoints(0, 1);
    EXPECT_DOUBLE_EQ(vr->getMaxValue(), 200);
    EXPECT_DOUBLE_EQ(vr->getMinValue(), 0);
    EXPECT_TRUE(levelsAt(*vr, vr->getLevelLines(), kDrawHeight + kBottom, kDrawHeight / 2 + kBottom));
    vr->updateValueLabels(nodes[21]);
    EXPECT_EQ(vr->getValueLabel(0)->getString(), "VR:200.000");
}

} // namespace
