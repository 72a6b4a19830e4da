// Indicator panes in the running scene over a real window, with a K-line
// view of made-up bars and faked view decorations: the factory, the loading
// of line settings, layout, scale and points, the overlay price mapping,
// hover, border drags, time labels and the sweep.

#include "IndicatorPaneFixture.h"

#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/Indicator/DrawIndicatorGrid.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// ---- the factory and the line settings

TEST_F(IndicatorPaneTest, TheFactoryGivesEveryTypeItsKindLinesAndLevels)
{
    // The ids run from 1 without gaps. The panes are never added to the scene; the fixture's
    // TearDown clears the pool that holds them while the faked world still exists.
    for (int type = 1; type <= INDICATOR_TYPE_COUNT; ++type) {
        const IndicatorTypeInfo* info = findIndicatorType(type);
        IndicatorBase* pane = IndicatorBase::createByType(view, 400, 150, type, {});
        ASSERT_NE(pane, nullptr) << type;
        EXPECT_EQ(pane->getType(), type);
        EXPECT_EQ(pane->getName(), info->name);
        EXPECT_EQ(pane->isOverlay(), info->overlay) << info->name;
        std::vector<IndicatorLineSetting> lines;
        // With empty settings given, the lines read back are the type's own, so their number has
        // to match the table's lineCount.
        pane->getLineSettings(lines);
        EXPECT_EQ(int(lines.size()), info->lineCount) << info->name;
        EXPECT_EQ(int(pane->getAxisLabels().size()), info->levelCount) << info->name;
        // Sub-panes have their buttons; TRADING no setting button.
        EXPECT_EQ(pane->getCloseButton() != nullptr, !info->overlay) << info->name;
        EXPECT_EQ(pane->getSettingButton() != nullptr, !info->overlay && type != INDICATOR_TRADING) << info->name;
        // Overlays hand their value row to the K-line view and hide their grid.
        EXPECT_EQ(!pane->getGrid()->isVisible(), info->overlay) << info->name;
        const std::deque<SessionEvent>& events = SessionMgr::getInstance()->queuedEvents();
        // Each pane made queues one event and SetUp emptied the queue, so after type n there are
        // exactly n events and the newest belongs to this pane.
        ASSERT_EQ(int(events.size()), type);
        EXPECT_EQ(events.back().type, 9);
        // The name is searched with its quotes, so a short name such as MA is not found inside a
        // longer one such as MACD.
        EXPECT_NE(events.back().json.find(std::string("\"") + info->name + "\""), std::string::npos)
            << events.back().json;
    }
    // The rows pile up in the one view over the whole loop, one for each overlay made.
    EXPECT_EQ(view->getDecorations().getOverlayRows().size(), 11u);
}

TEST_F(IndicatorPaneTest, IdsOutsideTheTableGiveNothingAndReportNothing)
{
    // 0 lies just below the first id and 31 just past the last, so both edges of the table are
    // covered.
    EXPECT_EQ(IndicatorBase::createByType(view, 400, 150, 0, {}), nullptr);
    EXPECT_EQ(IndicatorBase::createByType(view, 400, 150, 31, {}), nullptr);
    EXPECT_TRUE(SessionMgr::getInstance()->queuedEvents().empty());
}

// The number of lines given decides: exactly as many as the type has are taken as they are, any
// other number is dropped as a whole in favour of the defaults, not cut or filled up. MA has three
// lines, so two or four white ones give colours 1, 8, 4 and cycles 5, 10, 20.
TEST_F(IndicatorPaneTest, LinesOfTheWrongNumberGiveWayToTheDefaults)
{
    std::vector<IndicatorLineSetting> defaults;
    getIndicatorDefaultSettings(INDICATOR_MA, defaults);
    // Colour 7 and cycle 30 occur nowhere in the defaults of MA, so a single line slipping through
    // would show.
    IndicatorLineSetting white(7, 30);
    white.lineWidth = 2;
    const struct {
        const char* name;
        std::vector<IndicatorLineSetting> given;
        std::vector<int> colours;
        std::vector<int> cycles;
    } cases[] = {
        {"empty", {}, {1, 8, 4}, {5, 10, 20}},
        {"too few", {white, white}, {1, 8, 4}, {5, 10, 20}},
        {"too many", {white, white, white, white}, {1, 8, 4}, {5, 10, 20}},
        {"as many", {white, white, white}, {7, 7, 7}, {30, 30, 30}},
    };
    for (const auto& c : cases) {
        IndicatorBase* pane = IndicatorBase::createByType(view, 400, 150, INDICATOR_MA, c.given);
        ASSERT_NE(pane, nullptr) << c.name;
        std::vector<IndicatorLineSetting> lines;
        pane->getLineSettings(lines);
        ASSERT_EQ(lines.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].colorIndex, c.colours[i]) << c.name;
            EXPECT_EQ(lines[i].day, c.cycles[i]) << c.name;
        }
    }
    // TRADING has no lines, so even one given line is the wrong number and its default is an empty
    // list.
    IndicatorBase* trading = IndicatorBase::createByType(view, 400, 150, INDICATOR_TRADING, {white});
    ASSERT_NE(trading, nullptr);
    // Filled beforehand, so the check also proves that getLineSettings replaces the caller's list
    // and does not append to it.
    std::vector<IndicatorLineSetting> none{white};
    trading->getLineSettings(none);
    EXPECT_TRUE(none.empty());
}

// The title stands to the right of the buttons, and TRADING has one button fewer. At scale 1 a
// button takes 24, giving 5 + 24 = 29 against 20 + 48 = 68; at scale 2 both double, to 58 and 136.
TEST_F(IndicatorPaneTest, TheTitleStartsNearerTheEdgeInTheVolumePane)
{
    for (float scale : {1.0f, 2.0f}) {
        // Set before the panes are made, because they are laid out at the scale in force then;
        // TearDown puts it back to 1.
        Quorvan::UIScale = scale;
        const float t = float(int(24 * scale));
        IndicatorBase* trading = IndicatorBase::createByType(view, 400, 150, INDICATOR_TRADING, {});
        IndicatorBase* macd = IndicatorBase::createByType(view, 400, 150, INDICATOR_MACD, {});
        ASSERT_TRUE(trading != nullptr && macd != nullptr);
        EXPECT_FLOAT_EQ(trading->getTitleLabel()->getPositionX(), 5 * scale + t);
        EXPECT_FLOAT_EQ(macd->getTitleLabel()->getPositionX(), 20 * scale + 2 * t);
        EXPECT_EQ(macd->getTitleLabel()->getString(), "MACD(12,26,9)");
    }
}

// ---- layout

TEST_F(IndicatorPaneTest, ShortPanesHaveANarrowMarginAndNoTimeLabels)
{
    ValuesIndicator* pane = addPane(INDICATOR_MACD, 400, 150);
    ASSERT_NE(pane, nullptr);
    // The second label is handed over as hidden, so it has to stay hidden even when the pane is
    // tall enough for time labels.
    pane->updateTimeLabels({{"09:00", Vec2(50, 9), true, 11}, {"10:00", Vec2(150, 9), false, 11}});
    // A pane is tall from 100 x scale upwards, so 150 is tall at 1.5 and 149 is not. The margin is
    // 18 x scale when tall and 2 x scale otherwise, and another 2 x scale stays free at the top:
    // 100 - 18 - 2 = 80, 149 - 3 - 3 = 143. A height of 4 would leave 0, and the drawing height is
    // held at 2.
    const struct {
        float scale;
        int height;
        bool tall;
        float margin;
        float drawHeight;
    } cases[] = {
        {1, 100, true, 18, 80}, {1, 99, false, 2, 95},    {1, 4, false, 2, 2},
        {1.5f, 150, true, 27, 120}, {1.5f, 149, false, 3, 143}, {2, 200, true, 36, 160},
    };
    for (const auto& c : cases) {
        Quorvan::UIScale = c.scale;
        // One pane goes through the cases in turn, so the first label has to come back when a tall
        // case follows a short one, not just disappear.
        pane->setViewSize(400, c.height);
        EXPECT_EQ(pane->isTall(), c.tall) << c.scale << " " << c.height;
        EXPECT_FLOAT_EQ(pane->getBottomMargin(), c.margin) << c.scale << " " << c.height;
        EXPECT_FLOAT_EQ(pane->getDrawHeight(), c.drawHeight) << c.scale << " " << c.height;
        ASSERT_EQ(pane->getTimeLabels().size(), 2u);
        EXPECT_EQ(pane->getTimeLabels()[0]->isVisible(), c.tall) << c.scale << " " << c.height;
        EXPECT_FALSE(pane->getTimeLabels()[1]->isVisible());
    }
}

TEST_F(IndicatorPaneTest, TimeLabelsFollowTheViewsAndTheRestHide)
{
    ValuesIndicator* pane = addPane(INDICATOR_MACD, 400, 150);
    ASSERT_NE(pane, nullptr);
    pane->updateTimeLabels({{"a", Vec2(10, 9), true, 11}, {"b", Vec2(20, 9), true, 11}, {"c", Vec2(30, 9), true, 11}});
    // A shorter list reuses the labels already made: the first is rewritten and moved, the other
    // two remain in the list but hidden, which is why the size below is still 3.
    pane->updateTimeLabels({{"d", Vec2(40, 9), true, 25}});
    const std::vector<Label*>& labels = pane->getTimeLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->getString(), "d");
    EXPECT_FLOAT_EQ(labels[0]->getPositionX(), 40);
    EXPECT_TRUE(labels[0]->isVisible());
    EXPECT_FALSE(labels[1]->isVisible());
    EXPECT_FALSE(labels[2]->isVisible());
}

TEST_F(IndicatorPaneTest, AxisLabelsSpreadOverTheDrawingHeight)
{
    // MACD has three axis levels and CCI two, so the same height is tried with and without a
    // middle figure.
    ValuesIndicator* three = addPane(INDICATOR_MACD, 400, 118);
    ValuesIndicator* two = addPane(INDICATOR_CCI, 400, 118);
    ASSERT_TRUE(three != nullptr && two != nullptr);
    // Margin 18, drawing height 98.
    const float threeY[] = {26, 67, 108};
    for (int i = 0; i < 3; ++i) {
        // The outer figures keep 8 from the ends of the drawing height: 18 + 8 = 26 and 18 + 98 -
        // 8 = 108. The middle one stands at 18 + 49 = 67. Their x is 10 short of the pane's width.
        EXPECT_FLOAT_EQ(three->getAxisLabels()[size_t(i)]->getPositionY(), threeY[i]) << i;
        EXPECT_FLOAT_EQ(three->getAxisLabels()[size_t(i)]->getPositionX(), 390);
    }
    EXPECT_FLOAT_EQ(two->getAxisLabels()[0]->getPositionY(), 26);
    EXPECT_FLOAT_EQ(two->getAxisLabels()[1]->getPositionY(), 108);
}

TEST_F(IndicatorPaneTest, AxisLabelsOutsideTheListChangeNothing)
{
    ValuesIndicator* pane = addPane(INDICATOR_MACD, 400, 118);
    ASSERT_NE(pane, nullptr);
    pane->updateInfo(1, "7.5");
    // With three labels the valid indices are 0 to 2; 3 and -1 are the nearest ones outside and
    // have to be ignored without touching the list.
    pane->updateInfo(3, "lost");
    pane->updateInfo(-1, "lost");
    pane->updateInfoPos(3, Vec2(1, 1));
    EXPECT_EQ(pane->getAxisLabels()[1]->getString(), "7.5");
    EXPECT_TRUE(pane->getAxisLabels()[1]->isVisible());
    // A null text hides the label but leaves its string alone, so the old 7.5 can still be read
    // below.
    pane->updateInfo(1, nullptr);
    EXPECT_FALSE(pane->getAxisLabels()[1]->isVisible());
    EXPECT_EQ(pane->getAxisLabels()[1]->getString(), "7.5");
}

// ---- scale and points

TEST_F(IndicatorPaneTest, ValuesMapOntoTheDrawingHeightAndTheAxis)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    ValuesIndicator* pane = addPane(INDICATOR_MACD, 800, 118);
    ASSERT_NE(pane, nullptr);
    // A cycle of 0 lets the line start at the very first bar, so no bar is missing from the
    // points.
    pane->setCycle(0);
    pane->values[0].assign(nodes.size(), 0);
    pane->values[1].assign(nodes.size(), 0);
    pane->values[2].assign(nodes.size(), 0);
    // Any five bars in a row run through -20, -10, 0, 10 and 20, so the visible part reaches both
    // ends of the range wherever it begins. The other two lines lie flat at 0, inside that range.
    for (size_t i = 0; i < nodes.size(); ++i)
        pane->values[0][i] = float(i % 5) * 10 - 20;  // -20 .. 20
    pane->showMiddle = true;
    pane->computeScale(6, 3);
    // The range of 40 fills the drawing height of 98, which makes 2.45 pixels per unit.
    EXPECT_DOUBLE_EQ(pane->getPixelsPerUnit(), 98.0 / 40);
    EXPECT_EQ(pane->getAxisLabels()[0]->getString(), "-20.0000");
    EXPECT_EQ(pane->getAxisLabels()[1]->getString(), "0.00000");
    EXPECT_EQ(pane->getAxisLabels()[2]->getString(), "20.0000");
    pane->computePoints(0, 1);
    ASSERT_FALSE(pane->points[0].empty());
    // The value -20 lands on the margin at 18 and 20 on 18 + 40 x 2.45 = 116; the 0.01 allows for
    // float rounding.
    for (const Vec2& point : pane->points[0]) {
        EXPECT_GE(point.y, 18 - 0.01f);
        EXPECT_LE(point.y, 18 + 98 + 0.01f);
    }
    // Half way through the scale animation from 1 pixel per unit.
    pane->computeScale(6, 3);
    // The points above were made with progress 1, so the shown scale has reached its target, and
    // computing the same range again must not start the animation anew.
    EXPECT_DOUBLE_EQ(pane->getShownPixelsPerUnit(), 98.0 / 40);
    // Sends the shown scale back to 1, from where progress 0.5 gives (2.45 - 1) x 0.5 + 1 = 1.725.
    pane->resetScale();
    pane->computeScale(6, 3);
    pane->computePoints(0, 0.5f);
    EXPECT_DOUBLE_EQ(pane->getShownPixelsPerUnit(), (98.0 / 40 - 1) * 0.5 + 1);

    // Flat values: one pixel per unit of drawing height, the middle hidden.
    for (std::vector<float>& line : pane->values)
        std::fill(line.begin(), line.end(), 7.0f);
    pane->showMiddle = false;
    pane->computeScale(6, 3);
    // A range of zero cannot be divided by, so the drawing height stands for a single unit. The
    // value equals the minimum, which puts the line on the bottom margin at 18.
    EXPECT_DOUBLE_EQ(pane->getPixelsPerUnit(), 98);
    EXPECT_FALSE(pane->getAxisLabels()[1]->isVisible());
    pane->computePoints(0, 1);
    EXPECT_FLOAT_EQ(pane->points[0].front().y, 18);
}

// A bar gives a point when its time is a multiple of the step, and the first and last visible bars
// give one whatever their time. Bars before the cycle give none.
TEST_F(IndicatorPaneTest, PointsAreThinnedByThePointStepAndStartAtTheCycle)
{
    ASSERT_NO_FATAL_FAILURE(show(200, 3));
    // Start times one second apart: every third one a multiple of the step.
    for (KLineNode* node : nodes)
        node->time = uint32_t(3000 + node->index);
    // The expected points below are worked out with a step of 3, which follows from the zoom of 3,
    // so another step has to stop the test here.
    ASSERT_EQ(view->getPointStep(), 3);
    ValuesIndicator* pane = addPane(INDICATOR_OBV, 800, 118);
    ASSERT_NE(pane, nullptr);
    pane->values[0].assign(nodes.size(), 1.0f);
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    ASSERT_GT(visible.size(), 10u);
    // The second cycle starts four bars into the view. The first visible bar then falls away in
    // spite of its special place, and the line begins at the next bar whose time divides by 3.
    for (int cycle : {0, visible.front()->index + 4}) {
        pane->setCycle(cycle);
        pane->computeScale(3, 1);
        pane->computePoints(0, 1);
        std::vector<float> expected;
        for (const KLineNode* node : visible) {
            if (node->index < cycle)
                continue;
            if (node->time % 3 == 0 || node == visible.front() || node == visible.back())
                expected.push_back(node->points[KLineNode::WickTop].x);
        }
        std::vector<float> xs;
        for (const Vec2& point : pane->points[0])
            xs.push_back(point.x);
        EXPECT_EQ(xs, expected) << "cycle " << cycle;
    }
    // No visible bars, no points.
    std::vector<KLineNode*> none;
    // The pane still has points from the loop, so this shows that they are cleared and not left
    // standing.
    pane->setVisibleNodes(&none);
    pane->computePoints(0, 1);
    EXPECT_TRUE(pane->points[0].empty());
}

// An overlay is drawn with the view's price mapping and not with a range of its own, so
// computeScale is not called here. A line through the highs must meet the wick tops within one
// pixel.
TEST_F(IndicatorPaneTest, OverlayPointsSitOnTheCandlesInEveryMapping)
{
    ASSERT_NO_FATAL_FAILURE(show(30));
    ValuesIndicator* overlay = addPane(INDICATOR_TIMESHARING, 800, 300);
    ASSERT_NE(overlay, nullptr);
    overlay->setCycle(0);
    // The line runs through every bar's high.
    overlay->values[0].clear();
    // The mapping steps lower one bar's low but leave the highs alone, so these values stay right
    // throughout.
    for (const KLineNode* node : nodes)
        overlay->values[0].push_back(node->high);
    auto expectOnCandles = [&](int mode) {
        overlay->computePoints(mode, 1);
        const std::vector<KLineNode*>& visible = view->getVisibleNodes();
        ASSERT_EQ(overlay->points[0].size(), visible.size());
        for (size_t i = 0; i < visible.size(); ++i)
            EXPECT_NEAR(overlay->points[0][i].y, visible[i]->points[KLineNode::WickTop].y, 1.0f)
                << "mode " << mode << " bar " << i;
    };
    // With a step of 1 no bar is thinned out, so point i and visible bar i belong together in the
    // comparison.
    ASSERT_EQ(view->getPointStep(), 1);
    inEveryMapping(expectOnCandles);
}

// ---- hover and border drags

TEST_F(IndicatorPaneTest, HoveringTheBorderBetweenTwoPanesArmsTheResizeCursor)
{
    // The panes are stacked, the lower from 0 to 80 and the upper from 80 to 160, so they share
    // the border at 80.
    ValuesIndicator* lower = addPane(INDICATOR_MACD, 400, 80, 0);
    ValuesIndicator* upper = addPane(INDICATOR_KDJ, 400, 80, 80);
    ASSERT_TRUE(lower != nullptr && upper != nullptr);
    upper->setNeighbours(lower, nullptr);
    lower->setNeighbours(nullptr, upper);
    // No pane was given above the upper one, so the K-line view takes that place.
    EXPECT_EQ(upper->getUpperPane(), view);

    // Upper pane, 5 points above its bottom: the bottom border.
    EXPECT_TRUE(upper->onMouseMoveAt(200, 85));
    EXPECT_EQ(upper->getDragMode(), IndicatorBase::kDragBottom);
    EXPECT_EQ(world.shape, IndicatorBase::kResizeCursor);
    EXPECT_EQ(IndicatorBase::getCursorOwner(), upper);
    EXPECT_TRUE(upper->getValueBox()->isVisible());
    // The hover is passed on to the view, so its cursor line follows the pointer in the sub-pane.
    EXPECT_FLOAT_EQ(view->getDecorations().getCursorX(), 200);
    // Another pane leaving changes nothing; the owner gives the arrow back.
    lower->onMouseLeave();
    EXPECT_EQ(world.shape, IndicatorBase::kResizeCursor);
    // Out of the pane: value box hidden, arrow back.
    EXPECT_FALSE(upper->onMouseMoveAt(200, 400));
    // At 400 the pointer is far above the pane's top at 160, so the move is refused and the hover
    // state is undone.
    EXPECT_FALSE(upper->getValueBox()->isVisible());
    EXPECT_EQ(world.shape, IndicatorBase::kArrowCursor);
    EXPECT_EQ(IndicatorBase::getCursorOwner(), nullptr);
    EXPECT_EQ(upper->getDragMode(), IndicatorBase::kDragNone);

    // Two panes no higher than 100 together: no resize cursor.
    lower->setViewSize(400, 50);
    // At 50 each the panes have nothing to give, since a drag leaves either at least 50. The
    // pointer at 55 is again 5 above the border, so the heights alone make the difference.
    upper->setViewSize(400, 50);
    upper->setPositionY(50);
    // Cleared so that a resize cursor from the earlier hover cannot be mistaken for a new request.
    world.shape = 0;
    EXPECT_TRUE(upper->onMouseMoveAt(200, 55));
    EXPECT_EQ(upper->getDragMode(), IndicatorBase::kDragNone);
    EXPECT_EQ(world.shape, 0);
}

TEST_F(IndicatorPaneTest, TheValueBoxShowsTheValueAtTheCursorHeight)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    // A height of 60 is below the tall limit, so the margin is 2 and the drawing height 60 - 2 - 2
    // = 56; the lines span 0 to 10.
    ValuesIndicator* pane = flatPane(60, 0.0f, 10.0f, 5.0f);
    ASSERT_NE(pane, nullptr);
    pane->computeScale(6, 3);
    EXPECT_FALSE(pane->getValueBox()->isVisible());
    EXPECT_TRUE(pane->onMouseMoveAt(200, 30));
    EXPECT_TRUE(pane->getValueBox()->isVisible());
    // The box is placed at the pane's right edge, which is its width of 400.
    EXPECT_FLOAT_EQ(pane->getValueBox()->getPositionX(), 400);
    EXPECT_FLOAT_EQ(pane->getValueBox()->getPositionY(), 30);
    // (30 - 2) x 10 / 56 above 0.
    EXPECT_EQ(pane->getValueBoxLabel()->getString(), "5.00000");
    EXPECT_EQ(pane->getValueBox()->getColor(), skinColour(8));
    // The view's time box stands at the bar under the cursor.
    EXPECT_TRUE(view->getDecorations().getTimeBox()->isVisible());
    // The pointer was at 200 as well, so the box has settled on a bar centred there.
    EXPECT_FLOAT_EQ(view->getDecorations().getTimeBox()->getPositionX(), 200);
    // The title shows while the value labels do not.
    EXPECT_TRUE(pane->getTitleLabel()->isVisible());
    EXPECT_FALSE(pane->onMouseMoveAt(200, 450));
    EXPECT_FALSE(pane->getValueBox()->isVisible());
}

TEST_F(IndicatorPaneTest, ValueLabelsShowTheBarUnderTheCursorOnce)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    ValuesIndicator* pane = flatPane(100, 1.5f, 12.25f, -3.0f);
    ASSERT_NE(pane, nullptr);
    pane->updateValueLabels(nodes[4]);
    // Three labels were written for the bar, one count for each.
    EXPECT_EQ(pane->labelWrites, 3);
    EXPECT_TRUE(pane->getValueLabel(0)->isVisible());
    EXPECT_FALSE(pane->getTitleLabel()->isVisible());
    EXPECT_EQ(pane->getValueLabel(0)->getString(), "L1:1.50000");
    // The figures carry six digits, so the decimals shrink as the whole part grows: 1.50000 but
    // 12.2500.
    EXPECT_EQ(pane->getValueLabel(1)->getString(), "L2:12.2500");
    EXPECT_EQ(pane->getValueLabel(2)->getString(), "L3:-3.00000");
    // The labels stand one after the other.
    EXPECT_FLOAT_EQ(pane->getValueLabel(1)->getPositionX(), pane->getValueLabel(0)->getContentSize().width + 10);
    // Only the width of label 1 enters here, not that of label 0 as well.
    EXPECT_FLOAT_EQ(pane->getValueLabel(2)->getPositionX(), pane->getValueLabel(1)->getContentSize().width + 10);
    // The same bar again rewrites nothing; another bar does.
    pane->updateValueLabels(nodes[4]);
    EXPECT_EQ(pane->labelWrites, 3);
    pane->updateValueLabels(nodes[5]);
    EXPECT_EQ(pane->labelWrites, 6);
    // No bar: the labels go and the title comes back.
    pane->updateValueLabels(nullptr);
    EXPECT_FALSE(pane->getValueLabel(0)->isVisible());
    EXPECT_TRUE(pane->getTitleLabel()->isVisible());
    pane->updateValueLabels(nodes[5]);
    // Bar 5 is written again although it was the last one shown: passing null made the pane forget
    // it, otherwise the count would have stayed at 6.
    EXPECT_EQ(pane->labelWrites, 9);
}

TEST_F(IndicatorPaneTest, ABorderDragKeepsBothPanesAtLeastFiftyHigh)
{
    ChartWindow* window = newPane();
    DrawingKLine* paneView = DrawingKLine::create(window);
    ASSERT_NE(paneView, nullptr);
    view->removeFromParent();
    // The fixture's view is exchanged before the panes are made, because addPane builds them on
    // whatever view points to.
    view = paneView;
    scene->addChild(view, 1000);
    view->setViewSize(400, 300);
    // The view sits on top of the two panes, which take up 80 + 80 = 160 below it.
    view->setPosition(0, 160);
    ValuesIndicator* lower = addPane(INDICATOR_MACD, 400, 80, 0);
    ValuesIndicator* upper = addPane(INDICATOR_KDJ, 400, 80, 80);
    ASSERT_TRUE(lower != nullptr && upper != nullptr);
    upper->setNeighbours(lower, nullptr);
    lower->setNeighbours(nullptr, upper);
    // The window's own view, whose share the release recomputes (its list
    // holds no sub-pane: all of it).
    ASSERT_NE(window->getKLineView(), nullptr);
    // A value other than the expected 1, so the check at the end shows that the releases really
    // recomputed it.
    window->getKLineView()->setHeightRatio(0.5f);

    // The cases build on one another, with 160 shared throughout. The border goes from 80 to 60;
    // then to 50, where -40 would be reached without the limit; then to 110, which leaves the
    // upper pane its 50; then back to 80. The starts lie 5 from the border as the case before left
    // it.
    const struct {
        const char* name;
        ValuesIndicator* pane;
        Vec2 start;
        float moveBy;
        float lowerHeight;
    } cases[] = {
        {"bottom border down", upper, Vec2(100, 85), -20, 60},
        {"bottom border far down", upper, Vec2(100, 65), -100, 50},
        {"bottom border far up", upper, Vec2(100, 55), 200, 110},
        {"top border down", lower, Vec2(100, 105), -30, 80},
    };
    // Touches are read in the window's resolution.
    mainView->setDesignResolutionSize(800, 600, ResolutionPolicy::FitStretch);
    for (const auto& c : cases) {
        Touch touch(mainView);
        touchAt(touch, c.start);
        ASSERT_TRUE(c.pane->onTouchBegan(&touch, nullptr)) << c.name;
        // The drag state belongs to the class, not to one pane, so it has to be set by the press
        // and cleared by the release in each case.
        EXPECT_TRUE(IndicatorBase::isBorderDragInProgress()) << c.name;
        // The move comes in two steps. In the far cases the first step already passes the limit,
        // so the second shows that the height stays there as the finger goes on.
        touchAt(touch, c.start + Vec2(0, c.moveBy * 0.5f));
        c.pane->onTouchMoved(&touch, nullptr);
        touchAt(touch, c.start + Vec2(0, c.moveBy));
        c.pane->onTouchMoved(&touch, nullptr);
        c.pane->onTouchEnded(&touch, nullptr);
        EXPECT_FALSE(IndicatorBase::isBorderDragInProgress()) << c.name;
        EXPECT_NEAR(lower->getContentSize().height, c.lowerHeight, 1) << c.name;
        EXPECT_NEAR(upper->getContentSize().height, 160 - c.lowerHeight, 1) << c.name;
        // The upper pane has to move along with the border, or a gap or an overlap would open
        // between the two.
        EXPECT_NEAR(upper->getPositionY(), lower->getContentSize().height, 1) << c.name;
        EXPECT_EQ(world.shape, IndicatorBase::kArrowCursor) << c.name;
    }
    // The releases turned the window's heights into ratios.
    EXPECT_FLOAT_EQ(window->getKLineView()->getHeightRatio(), 1.0f);
    // A press outside the pane is not taken.
    Touch outside(mainView);
    touchAt(outside, Vec2(100, 500));
    EXPECT_FALSE(upper->onTouchBegan(&outside, nullptr));
}

TEST_F(IndicatorPaneTest, TheSweepUncoversThePaneFromRightToLeft)
{
    ValuesIndicator* pane = addPane(INDICATOR_MACD, 400, 150);
    ASSERT_NE(pane, nullptr);
    // A start of 0.5 is too little to sweep over, so the cover is not even shown.
    pane->playSweep(0.5f);
    EXPECT_FALSE(pane->getSweep()->isVisible());
    pane->playSweep(300);
    EXPECT_TRUE(pane->getSweep()->isVisible());
    EXPECT_FLOAT_EQ(pane->getSweep()->getPositionX(), 300);
    // The cover runs from 300 to the left edge and hides itself on arrival, so its position can
    // still be read as 0 afterwards.
    ASSERT_TRUE(framesUntil([&] { return !pane->getSweep()->isVisible(); }, 2));
    EXPECT_FLOAT_EQ(pane->getSweep()->getPositionX(), 0);
    pane->playSweep(300);
    // The sweep has just been started again, so this catches it under way: a reset hides the cover
    // at once and does not wait for the end.
    pane->resetScale();
    EXPECT_FALSE(pane->getSweep()->isVisible());
}

}  // namespace
