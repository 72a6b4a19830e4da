// The MACD and OSMA panes beside a K-line view of made-up bars (closes
// rising by one a bar): the symmetric range, the histogram and lines, the
// cursor-value marker, the settings and the value labels.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// 400 x 150: a margin of 18 and a drawing height of 130, the zero line at 83.
constexpr float kZero = 18 + 65;

class IndicatorMACDTest : public IndicatorPaneTest {
protected:
    IndicatorMACD* macdPane(int type = INDICATOR_MACD, const std::vector<IndicatorLineSetting>& settings = {})
    {
        return addIndicator<IndicatorMACD>(type, settings, 400, 150);
    }
};

TEST_F(IndicatorMACDTest, FewerThanTwoBarsGiveARangeOfOneAndFlatBarsDownward)
{
    ASSERT_NO_FATAL_FAILURE(show(1));
    IndicatorMACD* pane = macdPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_DOUBLE_EQ(pane->getMaxValue(), 1);
    EXPECT_DOUBLE_EQ(pane->getMinValue(), -1);
    EXPECT_DOUBLE_EQ(pane->getPixelsPerUnit(), 65);
    EXPECT_EQ(pane->getAxisLabels()[0]->getString(), "-1.00000");
    EXPECT_EQ(pane->getAxisLabels()[2]->getString(), "1.00000");
    EXPECT_FALSE(pane->getAxisLabels()[1]->isVisible());
    ASSERT_EQ(pane->getHistogram().size(), 1u);
    // A value of exactly 0: 2 pixels below the zero line, falling colour.
    const CandleRect& bar = pane->getHistogram()[0];
    EXPECT_FLOAT_EQ(bar.bottom, kZero);
    EXPECT_FLOAT_EQ(bar.top, kZero - 2);
    EXPECT_EQ(bar.colour, 1);
}

TEST_F(IndicatorMACDTest, TheHistogramAndLinesStandOnTheZeroLine)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    IndicatorMACD* pane = macdPane();
    ASSERT_NE(pane, nullptr);
    const IndicatorCalculator& values = pane->getValues();
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    // The largest absolute value of the three in view fills half the height.
    double largest = 0;
    for (const KLineNode* node : visible)
        for (int line : {MACDCalculator::kDiff, MACDCalculator::kDea, MACDCalculator::kMacd})
            largest = std::max(largest, std::fabs(double(values.getValue(line, node->index))));
    ASSERT_GT(largest, 0);
    EXPECT_DOUBLE_EQ(pane->getMaxValue(), largest);
    EXPECT_DOUBLE_EQ(pane->getMinValue(), -largest);
    char top[32];
    std::snprintf(top, sizeof top, "%.5f", largest);
    EXPECT_EQ(pane->getAxisLabels()[2]->getString(), top);
    const float k = float(65 / largest);
    const float half = std::max(0.75f * view->getCandleHalfWidth(), 0.5f);
    EXPECT_FLOAT_EQ(pane->getLastHalfWidth(), half);
    ASSERT_EQ(pane->getHistogram().size(), visible.size());
    ASSERT_EQ(pane->getPoints().size(), 2u);
    ASSERT_EQ(pane->getPoints()[0].size(), visible.size());
    for (size_t i = 0; i < visible.size(); ++i) {
        const int index = visible[i]->index;
        const float x = visible[i]->points[KLineNode::WickTop].x;
        const float v = values.getValue(MACDCalculator::kMacd, index);
        const CandleRect& bar = pane->getHistogram()[i];
        EXPECT_FLOAT_EQ(bar.left, x - half);
        EXPECT_FLOAT_EQ(bar.right, x + half);
        EXPECT_FLOAT_EQ(bar.bottom, kZero);
        if (std::fabs(v * k) >= 2)
            EXPECT_NEAR(bar.top, kZero + v * k, 1e-3f) << "bar " << index;
        else
            EXPECT_FLOAT_EQ(bar.top, v > 0 ? kZero + 2 : kZero - 2) << "bar " << index;
        EXPECT_EQ(bar.colour, v > 0 ? 0 : 1) << "bar " << index;
        EXPECT_NEAR(pane->getPoints()[0][i].y, kZero + values.getValue(MACDCalculator::kDiff, index) * k, 1e-3f);
        EXPECT_NEAR(pane->getPoints()[1][i].y, kZero + values.getValue(MACDCalculator::kDea, index) * k, 1e-3f);
    }
    // A bar the values do not cover yet: no points until it is computed.
    auto extra = std::make_unique<KLineNode>(nodes.back()->time + 60, 150, 151, 149, 150, 10, 150, false);
    extra->index = int(nodes.size());
    nodes.push_back(extra.get());
    owned.push_back(std::move(extra));
    pane->computePoints(0, 1);
    EXPECT_EQ(pane->getPoints()[0].size(), visible.size());
    pane->setVisibleNodes(nullptr);
    pane->computeBar(nodes.back());
    EXPECT_EQ(pane->getValues().getBarCount(), int(nodes.size()));
}

TEST_F(IndicatorMACDTest, TheCursorValueIsTheValueAtTheCursorHeight)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    IndicatorMACD* pane = macdPane();
    ASSERT_NE(pane, nullptr);
    const double m = pane->getMaxValue();
    char text[32];
    const struct {
        float y;
        double value;
    } cases[] = {
        {18 + 130, m},      // the top of the drawing height: the maximum
        {kZero, 0},         // the zero line
        {18 + 13, -0.8 * m},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(pane->onMouseMoveAt(100, c.y));
        EXPECT_FLOAT_EQ(pane->getValueBox()->getPositionY(), c.y);
        std::snprintf(text, sizeof text, "%.5f", double(float(c.value)));
        EXPECT_EQ(pane->getValueBoxLabel()->getString(), text) << c.y;
    }
    // The marker itself: the box moves to the height given, the value is
    // that of the cursor point the pane keeps.
    pane->formatValue(40);
    EXPECT_FLOAT_EQ(pane->getValueBox()->getPositionY(), 40);
    std::snprintf(text, sizeof text, "%.5f", double(float(-0.8 * m)));
    EXPECT_EQ(pane->getValueBoxLabel()->getString(), text);
}

TEST_F(IndicatorMACDTest, CyclesAreClampedAndLabelsTakeTheLineColours)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    const struct {
        int type;
        std::vector<IndicatorLineSetting> given;
        const char* title;
        std::vector<int> colours;
    } cases[] = {
        {INDICATOR_MACD, {{7, 1}, {3, 4000}, {2, 9}}, "MACD(2,3650,9)", {7, 3, 2}},
        {INDICATOR_MACD, {{7, 1}}, "MACD(12,26,9)", {0, 5, 5}},
        {INDICATOR_OSMA, {}, "OSMA(12,26,9)", {0, 4, 5}},
    };
    for (const auto& c : cases) {
        IndicatorMACD* pane = macdPane(c.type, c.given);
        ASSERT_NE(pane, nullptr) << c.title;
        EXPECT_EQ(pane->getTitleLabel()->getString(), c.title);
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        ASSERT_EQ(lines.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].colorIndex, c.colours[i]) << c.title;
            const Color4F& colour = lines[i].color;
            EXPECT_EQ(pane->getValueLabel(int(i))->getColor(),
                      Color3B(uint8_t(colour.r * 255), uint8_t(colour.g * 255), uint8_t(colour.b * 255)))
                << c.title << " label " << i;
        }
        EXPECT_EQ(pane->getName() + pane->getParamText(), c.title);
    }
}

TEST_F(IndicatorMACDTest, ValueLabelsOfMACDAndOSMA)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorMACD* macd = macdPane();
    IndicatorMACD* osma = macdPane(INDICATOR_OSMA);
    ASSERT_TRUE(macd != nullptr && osma != nullptr);
    KLineNode* node = nodes[5];
    macd->updateValueLabels(node);
    const IndicatorCalculator& m = macd->getValues();
    EXPECT_EQ(macd->getValueLabel(0)->getString(), formatIndicatorValue("DIFF:", m.getValue(MACDCalculator::kDiff, 5)));
    EXPECT_EQ(macd->getValueLabel(1)->getString(), formatIndicatorValue("DEA:", m.getValue(MACDCalculator::kDea, 5)));
    EXPECT_EQ(macd->getValueLabel(2)->getString(), formatIndicatorValue("MACD:", m.getValue(MACDCalculator::kMacd, 5)));
    EXPECT_FALSE(macd->getTitleLabel()->isVisible());

    osma->updateValueLabels(node);
    EXPECT_EQ(osma->getValueLabel(0)->getString(), " ");
    EXPECT_EQ(osma->getValueLabel(2)->getString(),
              formatIndicatorValue("OSMA:", osma->getValues().getValue(OSMACalculator::kOsma, 5)));
    EXPECT_FLOAT_EQ(osma->getValueLabel(2)->getPositionX(), osma->getValueLabel(0)->getContentSize().width);
    // OSMA draws its histogram only.
    EXPECT_TRUE(osma->getPoints().empty());
    EXPECT_FALSE(osma->getHistogram().empty());
}

// The value labels follow the bars they stand for: after a symbol switch
// (new bars of the same times) the pointer over a bar shows nothing until
// the new values are computed, then the new symbol's figures, never those
// of the symbol before; a live update of the bar under the pointer shows
// at once.
TEST_F(IndicatorMACDTest, ValueLabelsFollowANewSymbolsBarsAndLiveUpdates)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorMACD* macd = macdPane();
    ASSERT_NE(macd, nullptr);
    const auto labels = [&] {
        return macd->getValueLabel(0)->getString() + "|" + macd->getValueLabel(1)->getString() + "|" +
               macd->getValueLabel(2)->getString();
    };
    const auto expected = [&](int index) {
        const IndicatorCalculator& m = macd->getValues();
        return formatIndicatorValue("DIFF:", m.getValue(MACDCalculator::kDiff, index)) + "|" +
               formatIndicatorValue("DEA:", m.getValue(MACDCalculator::kDea, index)) + "|" +
               formatIndicatorValue("MACD:", m.getValue(MACDCalculator::kMacd, index));
    };
    macd->updateValueLabels(nodes[10]);
    const std::string before = labels();
    EXPECT_EQ(before, expected(10));

    // Another symbol: the same times, closes falling instead of rising.
    std::vector<std::unique_ptr<KLineNode>> otherOwned;
    std::vector<KLineNode*> other;
    for (const KLineNode* node : nodes) {
        const float close = 500.0f - float(node->index) * 3;
        otherOwned.push_back(
            std::make_unique<KLineNode>(node->time, close, close + 2, close - 2, close, 10, close, false));
        otherOwned.back()->index = node->index;
        other.push_back(otherOwned.back().get());
    }
    macd->setNodes(&other);
    macd->updateValueLabels(other[10]);
    EXPECT_FALSE(macd->getValueLabel(0)->isVisible()) << labels();
    EXPECT_TRUE(macd->getTitleLabel()->isVisible());

    macd->computeAll();
    macd->updateValueLabels(other[10]);
    EXPECT_TRUE(macd->getValueLabel(0)->isVisible());
    EXPECT_EQ(labels(), expected(10));
    EXPECT_NE(labels(), before);

    KLineNode* newest = other.back();
    macd->updateValueLabels(newest);
    const std::string resting = labels();
    newest->close += 40;
    macd->computeBar(newest);
    macd->updateValueLabels(newest);
    EXPECT_EQ(labels(), expected(newest->index));
    EXPECT_NE(labels(), resting);
    macd->setNodes(&nodes);
}

}  // namespace
