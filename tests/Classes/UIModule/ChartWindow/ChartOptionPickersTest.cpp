// The chart-type and period pickers of a chart pane, made as the popup layer
// makes them and shown for a real pane.

#include "ChartFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/window/GLView.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// The tests here share one pane that is already in use, while each picker is made on demand. That
// leaves a test free to set the pane's type or period before the picker is shown and reads it.
class ChartOptionPickersTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        pane = newPane();
        pane->setInUse(true);
    }

    // Button and separator positions are measured down from the height of 230 given here, so
    // changing the size means changing the expected coordinates. A null result is reported with
    // EXPECT because gtest's fatal assertions compile only in functions returning void.
    SelectChartTypePanel* makeTypePicker()
    {
        SelectChartTypePanel* picker = SelectChartTypePanel::create(SkinDataBase::getCurColor(7), Size(420, 230));
        EXPECT_NE(picker, nullptr);
        scene->addChild(picker, 8881);
        return picker;
    }

    // The width of 300 gives three columns of 100, and the height of 280 is the top edge from
    // which the rows are counted down.
    SelectTimePanel* makePeriodPicker()
    {
        SelectTimePanel* picker = SelectTimePanel::create(SkinDataBase::getCurColor(7), Size(300, 280));
        EXPECT_NE(picker, nullptr);
        scene->addChild(picker, 8881);
        return picker;
    }

    // Collects the tags of the buttons for which the given PanelButton query is true, in the order
    // the picker lists them. Comparing the result with a one-element vector therefore proves two
    // things: the expected button is marked, and no other one is.
    static std::vector<int> marked(const ChoicePanel* picker, bool (PanelButton::*look)() const)
    {
        std::vector<int> tags;
        for (PanelButton* button : picker->getChoiceButtons())
            if ((button->*look)())
                tags.push_back(button->getTag());
        return tags;
    }

    ChartWindow* pane = nullptr;
};

// ---- chart type

TEST_F(ChartOptionPickersTest, TheTypesStandDownTheLeftWithTheirSeparators)
{
    SelectChartTypePanel* picker = makeTypePicker();
    ASSERT_EQ(picker->getChoiceButtons().size(), 4u);
    const char* const labels[] = {"candlesticks", "line", "area", "bars"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        // Types count from 0 but button tags count from 1, so the button of type 0 has tag 1.
        PanelButton* button = picker->getChoiceButton(index + 1);
        ASSERT_NE(button, nullptr);
        // Rows are 50 high below a top margin of 30. Index 0 gives 230 - 25 - 30 = 175 and index 3
        // gives 230 - 175 - 30 = 25. With the anchor at half height this is the middle of the row,
        // so a button 40 high leaves 5 free above and below.
        EXPECT_EQ(button->getPosition(), Vec2(5, 230 - (index + 0.5f) * 50 - 30));
        EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(button->getContentSize(), Size(140, 40));
        EXPECT_TRUE(shows(button, ("chartType_sel_" + std::to_string(index) + ".png").c_str()));
        engine::Node* separator = picker->getChildByTag(SelectChartTypePanel::kFirstSeparatorTag + index);
        ASSERT_NE(separator, nullptr);
        // A separator sits on the upper edge of its row: 200, 150, 100 and 50 for the four
        // indexes.
        EXPECT_EQ(separator->getPosition(), Vec2(0, 230 - index * 50 - 30));
        EXPECT_EQ(picker->getLabels()[size_t(index)]->getParent(), button);
        EXPECT_EQ(static_cast<LangLabelTTF*>(picker->getLabels()[size_t(index)])->getString(),
                  LanguageDataBase::getText(labels[index]));
    }
    EXPECT_EQ(picker->getTipLabel()->getPosition(), Vec2(165, 230 - 40));
    EXPECT_FALSE(picker->getTipLabel()->isVisible()) << "no tip without a pane";
}

// One press on a picker shown for a pane. The fields shown and after are chart types counted from
// 0, while pressed is a button tag counted from 1, so pressing button 3 asks for type 2.
struct TypeCase {
    int shown;
    int pressed;
    int after;
    bool logged;
};
// gtest finds this by argument-dependent lookup and prints it as the parameter of a failing case;
// without it the struct would appear as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << "type " << c.shown << " then button " << c.pressed; }

class ChartTypeChoiceTest : public ChartOptionPickersTest, public testing::WithParamInterface<TypeCase> {};

// Runs the whole path of a choice: the pane's type decides the locked button, the press compares
// the two types, and the picker then closes and lets go of its target whether or not the type
// changed.
TEST_P(ChartTypeChoiceTest, AnotherTypeIsLoggedAndAppliedTheSameOneChangesNothingAndEitherCloses)
{
    const TypeCase& c = GetParam();
    // The capture starts before setChartType, so the case that begins at type 2 also shows that
    // setting the type on the pane directly writes no such line. The line belongs to the press in
    // the picker.
    AppLogCapture log;
    pane->setChartType(c.shown);
    SelectChartTypePanel* picker = makeTypePicker();
    picker->showFor(pane);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(marked(picker, &PanelButton::isHoverLocked), std::vector<int>{c.shown + 1});

    picker->getChoiceButton(c.pressed)->performClick();
    EXPECT_EQ(pane->getChartType(), c.after);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
    // For the case {0, 3, 2, true} this is "change chart type:0 -> 2"; subtracting 1 turns the
    // button tag back into a type.
    const std::string line = "change chart type:" + std::to_string(c.shown) + " -> " + std::to_string(c.pressed - 1);
    // Reading the log ends the capture.
    const std::string written = log.text();
    // The first count rules out a second change line with other numbers, and the next one checks
    // that the single line names the right types.
    EXPECT_EQ(countOf(written, "change chart type:"), c.logged ? 1 : 0);
    EXPECT_EQ(countOf(written, line), c.logged ? 1 : 0);
}

// The first two cases press the button of the type already shown, so nothing is logged. The other
// two move up from 0 to 2 and down from 3 to 0.
INSTANTIATE_TEST_SUITE_P(ShownAndPressed, ChartTypeChoiceTest,
                         testing::Values(TypeCase{0, 1, 0, false}, TypeCase{2, 3, 2, false}, TypeCase{0, 3, 2, true},
                                         TypeCase{3, 1, 0, true}));

// Type 1 is the current one, so its tip must stand before the hover and return after it. The hover
// is made by calling the button's enter and leave handlers directly, without sending a pointer
// event.
TEST_F(ChartOptionPickersTest, TheTipFollowsTheHoverAndFallsBackToTheCurrentType)
{
    pane->setChartType(1);
    SelectChartTypePanel* picker = makeTypePicker();
    picker->showFor(pane);
    engine::Label* tip = picker->getTipLabel();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("lineInfo"));

    PanelButton* bars = picker->getChoiceButton(4);
    bars->onMouseEnter();
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("barsInfo"));
    bars->onMouseLeave();
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("lineInfo"));
    EXPECT_EQ(marked(picker, &PanelButton::isHoverLocked), std::vector<int>{2}) << "the current one keeps its look";

    picker->hidePanel();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ChartOptionPickersTest, ATipKeyWithoutTextShowsTheDefaultText)
{
    EXPECT_EQ(SelectChartTypePanel::tipText("noSuchTipKey"), LanguageDataBase::getText(LanguageDataBase::kDefaultKey));
    EXPECT_EQ(SelectChartTypePanel::tipText("areaInfo"), LanguageDataBase::getText("areaInfo"));
    // Guards the check above: if the table had no text for areaInfo, both sides there would be the
    // default text and the comparison would prove nothing.
    EXPECT_NE(LanguageDataBase::getText("areaInfo"), LanguageDataBase::getText(LanguageDataBase::kDefaultKey));
}

TEST_F(ChartOptionPickersTest, ThePaneIsHeldOnlyWhileThePickerShowsAndAPressWithoutOneOnlySounds)
{
    SelectChartTypePanel* picker = makeTypePicker();
    // Only differences from this count are compared, because the pane already has other holders.
    // showFor must add exactly one reference and hidePanel must give it back; a missing release
    // would keep the pane alive after it is closed.
    const unsigned before = pane->getReferenceCount();
    picker->showFor(pane);
    EXPECT_EQ(picker->getTarget(), pane);
    EXPECT_EQ(pane->getReferenceCount(), before + 1);
    picker->hidePanel();
    EXPECT_EQ(pane->getReferenceCount(), before);

    // Shown without a pane: a press changes nothing and leaves it open.
    picker->showPanel();
    // Button 3 would select type 2, so the pane still being at type 0 shows that the press did not
    // reach the pane the picker was shown for earlier.
    picker->getChoiceButton(3)->performClick();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(pane->getChartType(), 0);
}

// ---- period

TEST_F(ChartOptionPickersTest, ThePeriodsOfferedAreThoseTheBottomRowLacksInThreeColumns)
{
    SelectTimePanel* picker = makePeriodPicker();
    std::vector<int> offered;
    for (PanelButton* button : picker->getChoiceButtons())
        offered.push_back(button->getTag());
    // Of the ids 0 to 22, these fifteen are offered; the eight in the loop below have no button,
    // and asking for one of them yields null.
    EXPECT_EQ(offered, (std::vector<int>{3, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21})) << "sorted by id";
    for (int missing : {0, 1, 2, 4, 5, 14, 18, 22})
        EXPECT_EQ(picker->getChoiceButton(missing), nullptr) << missing;

    // The first and last period of each column. Rows 0 to 5, 0 to 4 and 0 to 3 make 6 + 5 + 4 = 15
    // places, which matches the number of periods offered.
    const struct {
        int period;
        int column;
        int row;
    } places[] = {{10, 0, 0}, {3, 0, 5}, {16, 1, 0}, {21, 1, 4}, {6, 2, 0}, {9, 2, 3}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.period);
        PanelButton* button = picker->getChoiceButton(place.period);
        // Positions are cell centres in cells of 100 by 40 under a margin of 30. Period 16 in
        // column 1, row 0 stands at (150, 230), and period 3 in column 0, row 5 at (50, 30).
        EXPECT_EQ(button->getPosition(), Vec2((place.column + 0.5f) * 100, 280 - 30 - (place.row + 0.5f) * 40));
        EXPECT_EQ(button->getContentSize(), Size(90, 36));
        // The cast gives null both for a missing child and for one of another type, so the
        // assertion below covers either.
        auto* caption = dynamic_cast<LangLabelTTF*>(button->getChildByTag(SelectTimePanel::kCaptionTag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), LanguageDataBase::getText("timeType" + std::to_string(place.period)));
    }
}

TEST_F(ChartOptionPickersTest, ThePanesPeriodIsFramedAndOneNotOfferedFramesNone)
{
    SelectTimePanel* picker = makePeriodPicker();
    pane->setChartPeriod(16);
    picker->showFor(pane);
    EXPECT_EQ(marked(picker, &PanelButton::isCaptionShown), std::vector<int>{16});
    picker->hidePanel();

    // Period 5 has no button in this picker. Showing the same picker again also proves that the
    // frame left on 16 by the first showing is cleared, not just that no new one is set.
    pane->setChartPeriod(5);
    picker->showFor(pane);
    EXPECT_TRUE(marked(picker, &PanelButton::isCaptionShown).empty());
}

TEST_F(ChartOptionPickersTest, AChosenPeriodIsAppliedNamedOnTheBottomRowAndClosesThePicker)
{
    SelectTimePanel* picker = makePeriodPicker();
    picker->showFor(pane);
    picker->getChoiceButton(20)->performClick();
    EXPECT_EQ(pane->getChartPeriod(), 20);
    // Period 20 has no button of its own in the bottom row, so the row's last button carries the
    // name of the chosen period.
    const std::vector<PanelButton*>& row = pane->getBottomPanel()->getButtons();
    EXPECT_EQ(ChartBottomPanel::captionOf(row.back())->getString(), LanguageDataBase::getText("timeType20"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
}

TEST_F(ChartOptionPickersTest, AWindowResizeClosesAnOpenPeriodPicker)
{
    SelectTimePanel* picker = makePeriodPicker();
    const int period = pane->getChartPeriod();
    picker->showFor(pane);
    // The static call reaches the open picker through the view, with the new window size as its
    // arguments. The picker must close as if dismissed, dropping its target without applying a
    // period.
    PopuPanelBase::centerAllInWindow(mainView, 1200, 800);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
    EXPECT_EQ(pane->getChartPeriod(), period) << "nothing chosen";
}

}  // namespace

// ---- the pointer over the chart, a picker and the pane's buttons

namespace {

// A pane of gold at the window's origin, with bars, that real pointer moves
// and clicks reach through the window.
class PointerOverPaneTest : public ChartOptionPickersTest {
protected:
    void SetUp() override
    {
        ChartOptionPickersTest::SetUp();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->layoutChildren(800, 500);
        // Subtracting the world position of the pane's own origin moves that origin to (0, 0) in
        // the window, so pane coordinates can be used as window points in the tests below.
        pane->setPosition(pane->getPosition() - pane->convertToWorldSpace(Vec2::ZERO));
        fill(pane, 200);
        advance(0.1f);
        view = pane->getKLineView();
        marks = pane->getViewDecorations();
        // A fatal failure in SetUp makes gtest skip the test body, so no pointer test runs on a
        // hidden chart.
        ASSERT_TRUE(view->isVisible());
    }

    // The hovered node is static state that outlives a case. It is cleared before the base
    // tear-down so that the next case does not start with a node of this one.
    void TearDown() override
    {
        EventBaseNode::setHoveredNode(nullptr);
        ChartOptionPickersTest::TearDown();
    }

    // Sends the move through the event dispatcher, so which node receives it is decided as for a
    // real pointer. The point goes in as it is, unlike in click(), which must convert it first.
    void moveMouse(const Vec2& point)
    {
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE, mainView);
        event.setCursorPosition(point.x, point.y);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // A left click through the window at the point (window points, y up).
    void click(const Vec2& point)
    {
        // The view takes raw input coordinates, so the mapping is measured with two probe touches
        // and then inverted. If raw (0, 0) gave (0, 600) and raw (100, 100) gave (100, 500), the
        // step would be (1, -1), and a point at y 560 would become raw y (560 - 600) / -1 = 40.
        engine::Touch probe(mainView);
        probe.setTouchInfo(0, 0, 0);
        const Vec2 origin = probe.getLocation();
        probe.setTouchInfo(0, 100, 100);
        const Vec2 step = (probe.getLocation() - origin) / 100;
        float x = (point.x - origin.x) / step.x;
        float y = (point.y - origin.y) / step.y;
        intptr_t id = 0;
        mainView->handleTouchesBegin(1, &id, &x, &y, engine::EventMouse::kButtonLeft);
        mainView->handleTouchesEnd(1, &id, &x, &y, engine::EventMouse::kButtonLeft);
    }

    static Vec2 centreOf(const engine::Node* node)
    {
        return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // What follows the pointer over the chart, all shown or all hidden.
    void expectCrosshair(bool shown)
    {
        advance(0.5f); // the zoom buttons fade
        EXPECT_EQ(marks->isCursorInside(), shown);
        EXPECT_EQ(marks->getPriceBox()->isVisible(), shown) << "the price box with the add-alert button";
        EXPECT_EQ(marks->getTimeBox()->isVisible(), shown);
        EXPECT_EQ(marks->getInfoLabel()->isVisible(), shown);
        for (int tag = 0; tag < 4; ++tag)
            EXPECT_EQ(marks->getButton(tag)->isVisible(), shown) << "zoom button " << tag;
    }

    DrawingKLine* view = nullptr;
    KLineDecorations* marks = nullptr;
};

TEST_F(PointerOverPaneTest, TheCrosshairGoesWithThePointerThatLeftOverAPickerAndStayedOutside)
{
    const Vec2 chart = view->convertToWorldSpace(Vec2(400, 250));
    moveMouse(chart);
    ASSERT_NO_FATAL_FAILURE(expectCrosshair(true));

    // The picker reaches beyond the pane's top; the pointer goes there over
    // the picker, chooses and stays outside the pane.
    moveMouse(centreOf(pane->getLeftPanel()->getToolButtons().front()));
    SelectChartTypePanel* picker = makeTypePicker();
    picker->setAnchorPoint(Vec2(0, 0));
    // From (500, 400) the picker reaches up to y 630, past the pane's top at 500. The first
    // button's centre is 175 above the picker's lower edge, at y 575, so the click lands outside
    // the pane.
    picker->setPosition(Vec2(500, 400));
    picker->showFor(pane);
    const Vec2 choice = centreOf(picker->getChoiceButton(1));
    ASSERT_GT(choice.y, pane->convertToWorldSpace(Vec2(0, 500)).y) << "outside the pane";
    moveMouse(view->convertToWorldSpace(Vec2(550, 400)));
    moveMouse(choice);
    click(choice);
    ASSERT_FALSE(picker->isVisible());
    // The picker closed under a pointer that has not moved since, so no further move event tells
    // the chart that it is gone; the crosshair must already be off.
    expectCrosshair(false);

    moveMouse(chart);
    expectCrosshair(true);
}

TEST_F(PointerOverPaneTest, OnAButtonOverTheChartTheCrosshairGoesButThePanesButtonsStay)
{
    ChartLeftPanel* left = pane->getLeftPanel();
    left->setTopButtonsAllowed(true);
    moveMouse(view->convertToWorldSpace(Vec2(400, 250)));
    ASSERT_TRUE(left->getCloseButton()->isVisible());

    moveMouse(centreOf(left->getCloseButton()));
    expectCrosshair(false);
    EXPECT_TRUE(left->getCloseButton()->isVisible()) << "it can still be clicked";

    // Out of the pane over nothing that takes the move: the buttons go too.
    moveMouse(Vec2(400, 560));
    EXPECT_FALSE(left->getCloseButton()->isVisible());
}

// A node that takes every pointer move over it, as the symbol tabs of the
// top bar and popups do.
class MoveTaker : public EventBaseNode {
public:
    // The node is autoreleased, so the caller has to add it to a parent to keep it beyond the
    // current frame.
    static MoveTaker* create(const engine::Size& size)
    {
        auto* taker = new MoveTaker();
        taker->init();
        taker->setContentSize(size);
        taker->autorelease();
        return taker;
    }
    bool onMouseMoveAt(float x, float y) override { return hitTest(int(x), int(y)); }
};

// Across the pane's buttons onto a node that takes the move, the chart never
// sees the pointer go: the buttons go all the same, and come back with it.
TEST_F(PointerOverPaneTest, ThePanesButtonsGoWhenThePointerLeavesOverThemOntoANodeThatTakesTheMove)
{
    ChartLeftPanel* left = pane->getLeftPanel();
    left->setTopButtonsAllowed(true);
    ChartTopPanel* top = pane->getTopPanel();
    const std::vector<engine::Node*> buttons{top->getFavoriteButton(), top->getAlertButton(), top->getTradeButton(),
                                             left->getCloseButton()};
    // Returns the visibility of the four buttons in list order, so a failed comparison shows which
    // of them differs.
    const auto shown = [&] {
        std::vector<bool> visible;
        for (engine::Node* button : buttons)
            visible.push_back(button->isVisible());
        return visible;
    };
    MoveTaker* taker = MoveTaker::create(engine::Size(300, 40));
    taker->setPosition(300, 540);
    // The high z-order puts the node in front of the pane, and mouse input has to be enabled for
    // it to take part in the dispatch.
    pane->getParent()->addChild(taker, 100);
    taker->setMouseEnabled(true);
    const Vec2 beyond(400, 560);
    ASSERT_GT(beyond.y, pane->convertToWorldSpace(Vec2(0, 500)).y) << "outside the pane";

    // The second round starts with the buttons hidden by the first, which proves that they come
    // back when the pointer returns.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        moveMouse(view->convertToWorldSpace(Vec2(400, 250)));
        EXPECT_EQ(shown(), std::vector<bool>(4, true));
        moveMouse(centreOf(top->getFavoriteButton()));
        EXPECT_EQ(shown(), std::vector<bool>(4, true)) << "on one of them, over the chart";
        moveMouse(beyond);
        // Confirms that the node really took the move. Otherwise this would be the plain case of
        // leaving over nothing, which the previous test covers.
        EXPECT_EQ(EventBaseNode::getHoveredNode(), taker);
        EXPECT_EQ(shown(), std::vector<bool>(4, false));
    }
    taker->removeFromParent();
}

}  // namespace
