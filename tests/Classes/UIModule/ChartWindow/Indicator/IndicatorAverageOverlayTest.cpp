// The MA and EXPMA overlays over a K-line view of made-up bars (closes
// rising by one a bar): where their lines start, the settings, the value
// row in the view's header and a new bar vector.

#include "IndicatorPaneFixture.h"

#include "Classes/UIModule/ChartWindow/Indicator/AverageOverlay.h"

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
    EXPECT_NE(std::find(services.overlayRows.begin(), services.overlayRows.end(), labels[0]),
              services.overlayRows.end());
    expma->updateValueLabels(nullptr);
    EXPECT_FALSE(labels[0]->isVisible());
    EXPECT_FALSE(expma->getTitleLabel()->isVisible());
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

}  // namespace
