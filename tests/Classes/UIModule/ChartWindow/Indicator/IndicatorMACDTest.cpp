// The MACD and OSMA panes beside a K-line view of made-up bars (closes
// rising by one a bar): the symmetric range, the histogram and lines, the
// cursor-value marker, the settings and the value labels.

#include "IndicatorPaneFixture.h"

#include "Classes/ChartLayoutTable.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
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

namespace {

// A node's box in window coordinates.
Rect windowBox(const Node* node)
{
    const Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

bool meet(const Rect& a, const Rect& b)
{
    return a.origin.x < b.getMaxX() && b.origin.x < a.getMaxX() && a.origin.y < b.getMaxY() &&
           b.origin.y < a.getMaxY();
}

// The sizes of a MACD sub-pane in every pane of every layout of a 1600 x 1000
// window at the scale: the chart area's cells, the sub-pane 0.15 of a
// pane's height.
std::set<std::pair<int, int>> subPaneSizes(float scale)
{
    const Rect area(60 * scale + 1, 30 * scale, 1600 - 60 * scale - 1, 1000 - 85 * scale - 30 * scale + 1);
    std::set<std::pair<int, int>> sizes;
    for (int id = 0; id < ChartLayoutTable::kLayoutCount; ++id)
        for (LayoutCell cell : ChartLayoutTable::cells(id)) {
            ChartLayoutTable::place(cell, id, area, 3);
            sizes.insert({int(cell.width), int(0.15f * cell.height)});
        }
    return sizes;
}

}  // namespace

// In every pane size the layouts give, at both scales, with the title shown
// and with the values of a bar in its place: no axis figure lies over the
// title row or another figure, each stays inside its pane, and the top one
// shows wherever the title row leaves it room.
TEST_F(IndicatorMACDTest, AxisFiguresKeepClearOfTheTitleRowInEveryPaneSize)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    for (float scale : {1.0f, 1.5f}) {
        Quorvan::UIScale = scale;
        for (const auto& [width, height] : subPaneSizes(scale)) {
            const std::string size = std::to_string(width) + " x " + std::to_string(height) + " at " +
                                     std::to_string(scale);
            IndicatorMACD* pane = addIndicator<IndicatorMACD>(INDICATOR_MACD, {}, width, height);
            ASSERT_NE(pane, nullptr) << size;
            for (KLineNode* bar : {static_cast<KLineNode*>(nullptr), nodes[30]}) {
                pane->updateValueLabels(bar);
                pane->fitTitleRow();
                std::vector<const Node*> row = {pane->getCloseButton(), pane->getSettingButton()};
                for (const Node* label : {static_cast<const Node*>(pane->getTitleLabel()),
                                          static_cast<const Node*>(pane->getValueLabel(0)),
                                          static_cast<const Node*>(pane->getValueLabel(1)),
                                          static_cast<const Node*>(pane->getValueLabel(2))})
                    if (label->isVisible() && label->getParent()->isVisible())
                        row.push_back(label);
                const Rect paneBox = windowBox(pane);
                // The values stop short of the cursor's value box at the right
                // edge, drawn smaller where needed (never under 0.7).
                if (bar != nullptr) {
                    float legendEnd = 0;
                    for (int i = 0; i < 3; ++i)
                        legendEnd = std::max(legendEnd, windowBox(pane->getValueLabel(i)).getMaxX());
                    const float scaleShown = pane->getValueLabel(0)->getScale();
                    EXPECT_GE(scaleShown, 0.7f) << size;
                    if (scaleShown > 0.7f) {
                        EXPECT_LE(legendEnd, paneBox.getMaxX() - pane->getValueBox()->getContentSize().width + 0.5f)
                            << size;
                    }
                }
                std::vector<Rect> figures;
                for (const Label* figure : pane->getAxisLabels()) {
                    if (!figure->isVisible())
                        continue;
                    const Rect box = windowBox(figure);
                    EXPECT_TRUE(box.origin.y >= paneBox.origin.y && box.getMaxY() <= paneBox.getMaxY() &&
                                box.getMaxX() <= paneBox.getMaxX())
                        << size << " " << figure->getString();
                    for (const Node* part : row)
                        EXPECT_FALSE(meet(box, windowBox(part))) << size << " " << figure->getString();
                    for (const Rect& other : figures)
                        EXPECT_FALSE(meet(box, other)) << size << " " << figure->getString();
                    figures.push_back(box);
                }
                // Room for the top figure under the title row: it shows.
                const Label* top = pane->getAxisLabels().back();
                float rowBottom = paneBox.getMaxY();
                for (const Node* part : row)
                    rowBottom = std::min(rowBottom, windowBox(part).origin.y);
                if (rowBottom - paneBox.origin.y > 2 * top->getContentSize().height) {
                    EXPECT_TRUE(top->isVisible()) << size << (bar != nullptr ? " with values" : " with the title");
                }
            }
            pane->removeFromParent();
            panes.pop_back();
        }
    }
}
