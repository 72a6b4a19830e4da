// The parabolic stop-and-reverse overlay over a K-line view of made-up
// bars: a dot per visible bar where its value stands, coloured by trend and
// scaled to the candles, and the indicator refused without its picture.

#include "IndicatorPaneFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/ShellFixture.h"
#include "Classes/UIModule/ChartWindow/Indicator/DrawSar.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSAR.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Each test lays out a K-line view, puts the SAR overlay over it and compares the dot sprites with
// what the calculator holds for the same bars. expectDots is the shared check; it reads the view's
// present visible nodes, so it can run again after the view has moved.
class IndicatorSARTest : public IndicatorPaneTest {
protected:
    // Every visible bar has its dot at its value, in its trend's colour.
    void expectDots(const IndicatorSAR& sar)
    {
        const std::vector<KLineNode*>& visible = view->getVisibleNodes();
        const std::vector<Sprite*>& dots = sar.getBatch()->getDots();
        // The batch may hold more dots than there are bars in view; with fewer, the loop would
        // index past its end.
        ASSERT_GE(dots.size(), visible.size());
        // One scale serves the whole layout, since it depends on the candle half width and the UI
        // scale and not on the bar.
        const float scale = DrawSar::dotScale(view->getCandleHalfWidth(), Quorvan::UIScale);
        for (size_t i = 0; i < visible.size(); ++i) {
            const int index = visible[i]->index;
            const Sprite* dot = dots[i];
            EXPECT_TRUE(dot->isVisible()) << i;
            EXPECT_FLOAT_EQ(dot->getPositionX(), visible[i]->points[KLineNode::WickTop].x) << "bar " << index;
            EXPECT_NEAR(dot->getPositionY(),
                        view->priceToY(sar.getCalculator().getValue(SARCalculator::VALUE, index)), 0.01f)
                << "bar " << index;
            EXPECT_FLOAT_EQ(dot->getScale(), scale);
            // A trend other than 0 takes the colour of the first line, a trend of 0 that of the
            // second.
            const bool up = sar.getCalculator().getValue(SARCalculator::TREND, index) != 0;
            EXPECT_EQ(dot->getColor(), Color3B::fromColor4F(sar.getLineColour(up ? 0 : 1))) << "bar " << index;
        }
        // Spare dots must be hidden, or dots of a layout with more bars would stay on the screen.
        for (size_t i = visible.size(); i < dots.size(); ++i)
            EXPECT_FALSE(dots[i]->isVisible()) << i;
    }
};

TEST_F(IndicatorSARTest, EveryVisibleBarHasItsDotWhereItsValueStands)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    // The cycle comes from the third line: of 10, 10 and 4 the calculator, the title and the
    // header all use 4.
    IndicatorSAR* sar = addIndicator<IndicatorSAR>(INDICATOR_SAR, linesOf({10, 10, 4}));
    ASSERT_NE(sar, nullptr);
    EXPECT_EQ(sar->getCalculator().getCycle(), 4);
    EXPECT_EQ(sar->getTitleLabel()->getString(), "SAR(4)");
    EXPECT_EQ(sar->getParamText(), "");
    EXPECT_EQ(sar->getHeightRatio(), 0);
    ASSERT_NO_FATAL_FAILURE(expectDots(*sar));

    // The header reads the value in the colour of the bar's trend.
    KLineNode* node = nodes[20];
    sar->updateValueLabels(node);
    const bool up = sar->getCalculator().getValue(SARCalculator::TREND, 20) != 0;
    EXPECT_EQ(sar->getValueLabel(0)->getString(),
              formatIndicatorValue("SAR4: ", sar->getCalculator().getValue(SARCalculator::VALUE, 20)));
    EXPECT_EQ(sar->getValueLabel(0)->getColor(), Color3B::fromColor4F(sar->getLineColour(up ? 0 : 1)));
    // Without a bar there is no value to read, so the label hides.
    sar->updateValueLabels(nullptr);
    EXPECT_FALSE(sar->getValueLabel(0)->isVisible());
}

TEST_F(IndicatorSARTest, DotsBetweenThePointStepsFollowTheView)
{
    ASSERT_NO_FATAL_FAILURE(show(300, 2));
    // Bars must be dense enough for a point step above 1; at a step of 1 this test would repeat
    // the one above.
    ASSERT_GT(view->getPointStep(), 1);
    IndicatorSAR* sar = addIndicator<IndicatorSAR>(INDICATOR_SAR);
    ASSERT_NE(sar, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectDots(*sar));
    // Another part of the chart: no dot stays where the last layout put it.
    view->scrollToFraction(0.4f);
    ASSERT_NO_FATAL_FAILURE(settle());
    // The layout is asked for after the view has settled, so that it works on the nodes now in
    // view.
    sar->computePoints(view->getVerticalMode(), 1);
    ASSERT_NO_FATAL_FAILURE(expectDots(*sar));
}

TEST_F(IndicatorSARTest, TheDotsScaleWithTheCandlesButNeverBelowAMinimum)
{
    const struct {
        float halfWidth;
        float uiScale;
        // At half width 10 the scale is 0.45, and UI scale 2 halves it to 0.225; half widths 0 and
        // 1 both end at the floor of 0.06.
        float scale;
    } cases[] = {{1, 1, 0.06f}, {0, 1, 0.06f}, {10, 1, 0.45f}, {10, 2, 0.225f}, {2, 1.5f, 0.06f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DrawSar::dotScale(c.halfWidth, c.uiScale), c.scale) << c.halfWidth << " at " << c.uiScale;
}

TEST_F(IndicatorSARTest, WithoutItsPictureTheIndicatorIsNotMade)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    SpriteFrameCache::destroyInstance();
    IndicatorBase* sar = IndicatorBase::createByType(view, 800, 300, INDICATOR_SAR, {});
    EXPECT_EQ(sar, nullptr);
    EXPECT_TRUE(SessionMgr::getInstance()->queuedEvents().empty());
    ASSERT_NO_FATAL_FAILURE(loadImageSheet());
    // The same call succeeds once the sheet is back, which shows that the picture alone was the
    // cause.
    EXPECT_NE(IndicatorBase::createByType(view, 800, 300, INDICATOR_SAR, {}), nullptr);
}

}  // namespace
