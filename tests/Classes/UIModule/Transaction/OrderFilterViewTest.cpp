// The order filter and its date picker: where the filter opens, the ranges
// it writes into the list stores (whole days for the demo lists, dates for
// the bank's), when a range applies and what is refused.
#include "FilterPick.h"
#include "TransactionFixture.h"

#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/window/GLView.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace engine;

namespace {

using Parts = OrderFilterView::DateParts;

// One call of a filter callback, with its three arguments in the order they came. The equality
// lets gtest compare a whole vector of calls, so a test also catches a call too many or in the
// wrong order.
struct Applied {
    int kind;
    int index;
    bool flag;
    bool operator==(const Applied& other) const
    {
        return std::tie(kind, index, flag) == std::tie(other.kind, other.index, other.flag);
    }
};

// The range bounds, the hour and minute, the calendar's selected date and the installed date
// picker live outside the view and outlast it. They are therefore reset both before and after each
// test, so that no test opens on another's dates.
class OrderFilterViewTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        // The width decides which way the filter opens: a point at x = 100 has room on its right,
        // one at x = 900 does not.
        scene->setContentSize(Size(1000, 800));
        resetShared();
    }

    void TearDown() override
    {
        // The filter goes first and the frame is finished before the shared state is reset, so the
        // view is already gone when its data is emptied and the scene is torn down.
        OrderFilterView::closeFilter();
        finishFrame();
        resetShared();
        TransactionPanelTest::TearDown();
    }

    // Kinds 4 to 7 are those that keep bank bounds of their own. An empty Parts stands for no
    // bound.
    static void resetShared()
    {
        for (int kind = 4; kind <= 7; ++kind) {
            OrderFilterView::setListStart(kind, Parts{});
            OrderFilterView::setListEnd(kind, Parts{});
        }
        OrderFilterData* time = OrderFilterData::getInstance();
        time->setHour(0);
        time->setMinute(0);
        time->setFlag(false);
        CalendarData* calendar = CalendarData::getInstance();
        calendar->selectedDate = CalendarDate{};
        calendar->pickerYear = calendar->pickerMonth = -1;
        // The last test installs a picker factory globally. Null takes it away again.
        BankNeighbours::setDatePickers(nullptr);
    }

    // The next frame, to the end of the main loop's pass: what left the
    // scene is gone.
    void finishFrame()
    {
        // A step of zero time runs the frame's work without moving the clock. Clearing the pool
        // afterwards lets go of the references that autoreleased objects still hold.
        advance(0);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // The two callbacks write to separate vectors, so a test can tell a chosen side from an
    // applied range. They hold this fixture, which is why TearDown closes the filter before the
    // fixture goes. The result is null while another filter is open.
    OrderFilterView* open(int kind, bool bank, int side = 0, Vec2 point = {100, 700})
    {
        return OrderFilterView::show(
            kind, side, bank, point, [this](int k, int i, bool f) { sides.push_back({k, i, f}); },
            [this](int k, int i, bool f) { applied.push_back({k, i, f}); });
    }

    // Parts lists its fields from the second up to the year. Unlike std::tm the month counts from
    // 1 and the year is written in full: parts(2024, 2, 20) is {0, 0, 0, 20, 2, 2024, 0, 0, 0}.
    static Parts parts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return Parts{second, minute, hour, day, month, year, 0, 0, 0};
    }

    // As a plain vector the date is compared in one step, and gtest can print its six numbers on a
    // mismatch.
    static std::vector<int> demoDate(const OrderFilterDate& date)
    {
        return {date.year, date.month, date.day, date.hour, date.minute, date.second};
    }

    std::vector<Applied> sides;
    std::vector<Applied> applied;
};

TEST_F(OrderFilterViewTest, OpensOncePerTimeAndToTheLeftWithoutRoomOnTheRight)
{
    OrderFilterView* view = open(1, false);
    ASSERT_NE(view, nullptr);
    // With anchor (0, 1) the upper left corner sits at the given point and the view reaches right
    // and down from it.
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(view->getPosition(), Vec2(100, 700));
    EXPECT_EQ(view->getLocalZOrder(), OrderFilterView::kZOrder);
    EXPECT_EQ(open(1, false), nullptr);

    // Hidden, it goes in the next frame; then a new one may open.
    view->hidePanel();
    finishFrame();
    EXPECT_EQ(OrderFilterView::getInstance(), nullptr);
    // From x = 900 just 100 units are left to the scene's edge, so the anchor turns to the upper
    // right corner and the view reaches to the left.
    OrderFilterView* right = open(1, false, 0, Vec2(900, 700));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getAnchorPoint(), Vec2(1, 1));
}

TEST_F(OrderFilterViewTest, TheOrdersRangeAppliesOnItsSecondDateAndStoresWholeDays)
{
    OrderFilterView* view = open(2, false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->hasOkButton());
    // A fatal assertion inside pickDate leaves that helper but not the test. The wrapper stops the
    // test here too, before it goes on with a date that was not picked.
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kOrderStartTag, 2024, 3, 1));
    // Only a start: the view stays.
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(OrderFilterView::getInstance(), view);
    EXPECT_EQ(view->getStartLabel()->getString(), "2024-3-1");
    EXPECT_FALSE(view->getStartPlaceholder()->isVisible());
    EXPECT_TRUE(view->getEndPlaceholder()->isVisible());

    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kOrderEndTag, 2024, 3, 5));
    // The index reported is 3, not the side 0 the filter was opened with: a date range counts as a
    // choice of its own in this list.
    EXPECT_EQ(applied, (std::vector<Applied>{{2, 3, true}}));
    finishFrame();
    EXPECT_EQ(OrderFilterView::getInstance(), nullptr);
    EXPECT_EQ(demoDate(store()->getOrderBeginDate()), (std::vector<int>{2024, 3, 1, 0, 0, 0}));
    // The end bound covers its day whole.
    EXPECT_EQ(demoDate(store()->getOrderEndDate()), (std::vector<int>{2024, 3, 5, 23, 59, 59}));
}

TEST_F(OrderFilterViewTest, AStartAfterTheStoredEndIsRefusedAndTheFieldKeepsItsValue)
{
    OrderFilterView* view = open(1, false);
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kHistoryStartTag, 2024, 3, 1));
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kHistoryEndTag, 2024, 3, 5));
    // 6 March lies after the stored end of 5 March. Both the label and the store must keep 1
    // March, since a field that changed alone would show a range that is not in use.
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kHistoryStartTag, 2024, 3, 6));
    EXPECT_EQ(notices.keyNotices, (std::vector<std::string>{"jusgeTimeEnd 5.0"}));
    EXPECT_EQ(view->getStartLabel()->getString(), "2024-3-1");
    EXPECT_EQ(demoDate(store()->getHistoryBeginDate()), (std::vector<int>{2024, 3, 1, 0, 0, 0}));

    // The same day as the end is no start after it.
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kHistoryStartTag, 2024, 3, 5));
    EXPECT_EQ(view->getStartLabel()->getString(), "2024-3-5");
    EXPECT_EQ(notices.keyNotices.size(), 1u);
    // With "ok" only the button applies.
    EXPECT_TRUE(applied.empty());
}

TEST_F(OrderFilterViewTest, BankRangesApplyOnOkWithBothBoundsAndKeepSecondZero)
{
    OrderFilterView* view = open(6, true, 2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTag(), 6);
    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kBankStartTag, 2024, 2, 10));
    // With a start and no end the button does nothing: no callback runs and the view stays open
    // for the second date.
    view->onConfirm(view->getOkButton());
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(OrderFilterView::getInstance(), view);

    ASSERT_NO_FATAL_FAILURE(pickDate(view, OrderFilterView::kBankEndTag, 2024, 2, 20));
    EXPECT_TRUE(applied.empty());
    // Read with -1, the end bound is the one just picked, before "ok" has applied it. It stays at
    // 0:00:00, where the demo lists would store 23:59:59.
    EXPECT_EQ(OrderFilterView::getListEnd(-1), parts(2024, 2, 20));
    view->onConfirm(view->getOkButton());
    // Here the index is the side 2 given on opening, unlike the order list's 3.
    EXPECT_EQ(applied, (std::vector<Applied>{{6, 2, true}}));
    EXPECT_EQ(OrderFilterView::getListStart(6), parts(2024, 2, 10));
    EXPECT_EQ(OrderFilterView::getListEnd(6), parts(2024, 2, 20));
    // Other kinds have no bank bounds.
    OrderFilterView::setListStart(1, parts(2024, 1, 1));
    // Kind 1 lies outside 4 to 7, so the bound set above was not kept and the empty value comes
    // back.
    EXPECT_EQ(OrderFilterView::getListStart(1), Parts{});
}

TEST_F(OrderFilterViewTest, AStoredBoundShowsAgainAndOpensThePickerOnItsDay)
{
    // The bounds are stored before the view is created, because it takes its labels and its mask
    // from them on opening.
    OrderFilterView::setListStart(4, parts(2024, 1, 2));
    OrderFilterView::setListEnd(4, parts(2024, 1, 9));
    OrderFilterView* view = open(4, true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getMask(), OrderFilterView::kBothSet);
    EXPECT_EQ(view->getEndLabel()->getString(), "2024-1-9");

    view->btnTimeZoomCallback(view->getDateField(OrderFilterView::kBankEndTag));
    SelectOrderTime2Panel* picker = view->getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getCalendar()->getShownYear(), 2024);
    EXPECT_EQ(picker->getCalendar()->getShownMonth(), 1);
    EXPECT_TRUE(picker->getCalendar()->isMarkSelectedDay());
    // The picker pads month and day to two digits and ends with a space, while the filter's own
    // field shows the same day as "2024-1-9".
    EXPECT_EQ(picker->getDateLabel()->getString(), "2024/01/09 ");
    // Closing by itself is switched off while the picker is open. Hiding the picker switches it on
    // again, as the last check shows.
    EXPECT_FALSE(view->isAutoClose());
    // Created without the time, the picker never shows the hour and minute.
    EXPECT_FALSE(picker->getTimeButtons().button(HourMinuteButtons::kHour)->isVisible());
    EXPECT_FALSE(picker->getTimeButtons().button(HourMinuteButtons::kMinute)->isVisible());
    picker->hidePanel();
    EXPECT_TRUE(view->isAutoClose());
}

TEST_F(OrderFilterViewTest, ThePickerTakesOnlyADayOfTheMonthShown)
{
    SelectOrderTime2Panel* picker = SelectOrderTime2Panel::create(false);
    ASSERT_NE(picker, nullptr);
    scene->addChild(picker);
    int chosen = 0;
    picker->dateChosen = [&chosen](SelectOrderTime2Panel*) { ++chosen; };
    // A reference into the shared calendar data: assigning to it changes the very date the picker
    // reads.
    CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    selected = CalendarDate{2024, 3, 4, ""};
    picker->showPanel();
    // The calendar moves on to April while the selected date stays 4 March, so "ok" would take a
    // day the user cannot see. The picker refuses it with a notice and stays open.
    picker->getCalendar()->onNextMonth();
    picker->onButton(picker->getOkButton());
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(notices.keyNotices, (std::vector<std::string>{"dateSelectErr 5.0"}));
    EXPECT_TRUE(picker->isVisible());

    // Back in March the untouched selection belongs to the month shown again, and the same button
    // now reports it.
    picker->getCalendar()->onPrevMonth();
    picker->onButton(picker->getOkButton());
    EXPECT_EQ(chosen, 1);
}

TEST_F(OrderFilterViewTest, WithTheTimeShownAnHourIsChosenFromItsList)
{
    SelectOrderTime2Panel* picker = SelectOrderTime2Panel::create(true);
    ASSERT_NE(picker, nullptr);
    scene->addChild(picker);
    ASSERT_TRUE(picker->getTimeButtons().button(HourMinuteButtons::kHour)->isVisible());
    picker->onButton(picker->getTimeButtons().button(HourMinuteButtons::kHour));
    Node* drop = picker->getTimeButtons().list();
    ASSERT_NE(drop, nullptr);
    MyScrollView* hours = nullptr;
    // The scroll view is one child among others of the drop list. The cast gives null for the
    // rest, so without a match the pointer ends as null and the assertion below catches it.
    for (Node* child : drop->getChildren())
        if ((hours = dynamic_cast<MyScrollView*>(child)) != nullptr)
            break;
    ASSERT_NE(hours, nullptr);
    ASSERT_EQ(hours->getItems().size(), 24u);
    // There is one item per hour starting at 0, so index 7 is seven o'clock. The choice closes the
    // list, pads the label to "07" and stores the plain number 7.
    hours->getItems()[7]->performClick();
    EXPECT_EQ(picker->getTimeButtons().list(), nullptr);
    EXPECT_EQ(picker->getTimeButtons().label(HourMinuteButtons::kHour)->getString(), "07");
    EXPECT_EQ(OrderFilterData::getInstance()->getHour(), 7);
}

TEST_F(OrderFilterViewTest, TheMinuteListOpensInsideThePickerAndAPressElsewhereRemovesIt)
{
    SelectOrderTime2Panel* picker = SelectOrderTime2Panel::create(true);
    ASSERT_NE(picker, nullptr);
    scene->addChild(picker);
    HourMinuteButtons& time = picker->getTimeButtons();
    picker->onButton(time.button(HourMinuteButtons::kMinute));
    Node* list = time.list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent(), picker) << "inside the picker, not beside it";
    EXPECT_EQ(list->getPosition(), time.button(HourMinuteButtons::kMinute)->getPosition());
    advance(0.3f);

    // Touches are read in the window's resolution.
    mainView->setDesignResolutionSize(800, 600, engine::ResolutionPolicy::FitStretch);
    // The list's box is given in its parent's coordinates, so the picker, not the list, converts
    // the point. 20 units in from the corner is clear of the edge.
    const Vec2 onList = picker->convertToWorldSpace(list->getBoundingBox().origin + Vec2(20, 20));
    engine::Touch touch(mainView);
    // Touch positions count y from the top and the scene from the bottom, hence 600, the design
    // height, minus y.
    touch.setTouchInfo(0, onList.x, 600 - onList.y);
    // False means the picker leaves this press alone, so it can reach the list's items.
    EXPECT_FALSE(picker->onTouchBegan(&touch, nullptr)) << "the list's own press";
    EXPECT_EQ(time.list(), list);
    const Vec2 onPicker = picker->convertToWorldSpace(Vec2(20, 100));
    touch.setTouchInfo(0, onPicker.x, 600 - onPicker.y);
    picker->onTouchBegan(&touch, nullptr);
    EXPECT_EQ(time.list(), nullptr);
    // No frame has run since the press, so this removal is not put off as the hidden filter's is.
    EXPECT_EQ(list->getParent(), nullptr) << "removed at once";
    EXPECT_EQ(OrderFilterData::getInstance()->getMinute(), 0) << "closing chose nothing";
}

TEST_F(OrderFilterViewTest, TheSideButtonsReportAtOnceAndMoveTheSelection)
{
    OrderFilterView* view = open(0, false, 1);
    ASSERT_NE(view, nullptr);
    const std::vector<LangLabelButton*>& buttons = view->getSideButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[1]->isChecked());
    // A click on a side reports straight away through the first callback. The range callback must
    // stay silent, since no date was picked.
    buttons[2]->performClick();
    EXPECT_EQ(sides, (std::vector<Applied>{{0, 2, true}}));
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_TRUE(applied.empty());
}

TEST_F(OrderFilterViewTest, TheBankFormsGetThisPickerOnceInstalled)
{
    SelectOrderTime2Panel::install();
    ASSERT_NE(BankNeighbours::datePickers(), nullptr);
    int closed = 0;
    int chosen = 0;
    BankDatePicker* picker = BankNeighbours::datePickers()->createDatePicker(
        [&closed] { ++closed; }, [&chosen](BankDatePicker*) { ++chosen; });
    ASSERT_NE(picker, nullptr);
    // The bank forms work with the BankDatePicker interface. Its node is cast back here to reach
    // the panel's own button.
    auto* panel = dynamic_cast<SelectOrderTime2Panel*>(picker->getNode());
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // The date is set before the picker shows it. Its month is then the one on view, which "ok"
    // requires.
    CalendarData::getInstance()->selectedDate = CalendarDate{2024, 5, 6, ""};
    picker->showSharedDate(true);
    picker->showPicker();
    panel->onButton(panel->getOkButton());
    EXPECT_EQ(chosen, 1);
    // Choosing a date also closes the picker, so each of the two callbacks has run once.
    EXPECT_EQ(closed, 1);
}

}  // namespace
