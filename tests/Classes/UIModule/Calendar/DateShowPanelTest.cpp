/*
 * Drives the date picker with clicks, mouse moves and direct calls, and checks the outcome in the
 * calendar store, in the calls of the picker's target and in the count of "calendar_dataUpdate"
 * posts. The picker opens on the month of the store's selected day, so a case sets that day before
 * showPicker. A pressed day writes the store and calls the target; the arrows and the rows of the
 * year and month lists show another month's grid instead. The day cells go when the picker closes,
 * so a case that presses several days keeps it open and finds its cells by day number.
 */
#include "DateControlsFixture.h"

#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/UIModule/Calendar/CalendarDateShowPanel.h"
#include "Classes/UIModule/Calendar/DateShowItem.h"
#include "Classes/UIModule/Calendar/DateShowPanel.h"
#include "Classes/UIModule/Calendar/MonthYearScrollView.h"
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using engine::Size;
using engine::Vec2;

namespace {

// Opens pickers on March 2025 unless a case sets other days, and counts the calls of their target.
class DateShowPanelTest : public DateControlsTest {
protected:
    void SetUp() override
    {
        DateControlsTest::SetUp();
        // After the base SetUp, which selects today in the store and would overwrite these days.
        // Today lies in another month than the selected day, so the first grid holds no cell of
        // today.
        setDays(dateOf(2025, 1, 10), dateOf(2025, 3, 1));
    }

    // The picker of the jump-to-time popup's size in the middle of the
    // window, shown and done growing.
    template <class Picker = DateShowPanel>
    Picker* showPicker(Picker* picker)
    {
        EXPECT_NE(picker, nullptr);
        picker->setPosition(400, 300);
        // The lambda reads the member "shown" when a day is chosen, not now, so it may be set a
        // few lines further down.
        picker->setTarget([this](DateShowPanel* chosen) {
            EXPECT_EQ(chosen, shown);
            ++delivered;
        });
        scene->addChild(picker);
        shown = picker;
        picker->showPanel();
        // Clicks aim at the cells' window positions, so the growing has to end before a case takes
        // a centre.
        advance(0.5f);
        return picker;
    }
    DateShowPanel* showPicker() { return showPicker(DateShowPanel::create(skin()[7], Size(300, 280))); }
    static const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }

    // Day 1 is at index 0. at() throws for a day the month lacks, and for any day once the picker
    // has closed and its cells are gone.
    DateShowItem* dayCell(int day) const { return shown->getDayCells().at(size_t(day - 1)); }
    std::string selectedText() const { return calendar->selectedDate.text; }

    DateShowPanel* shown = nullptr;
    int delivered = 0;
};

// The number of rows is (firstColumn + days) / 7 rounded up: August 2025 starts on a Friday, so 5
// + 31 = 36 cells need 6 rows, while February 2026 starts on a Sunday and fills exactly 4.
TEST_F(DateShowPanelTest, TheGridStartsInTheFirstDaysColumnAndTakesItsRows)
{
    struct Case {
        int year;
        int month;
        int days;
        int rows;
        int firstColumn;
    };
    const std::vector<Case> cases = {
        {2026, 2, 28, 4, 0}, // the 1st a Sunday
        {2025, 8, 31, 6, 5}, // a Friday
        {2024, 2, 29, 5, 4}, // leap year
        {1965, 3, 31, 5, 1}, // before 1970
        {2000, 12, 31, 6, 5},
    };
    DateShowPanel* picker = showPicker();
    std::vector<std::string> names;
    for (engine::Label* name : picker->getWeekLabels())
        names.push_back(name->getString());
    EXPECT_EQ(names, (std::vector<std::string>{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
    for (const Case& c : cases) {
        // Taken anew for each month, so that posts from opening the picker or from the months
        // before don't count.
        const int before = posts;
        picker->showMonth(c.year, c.month);
        EXPECT_EQ(posts, before + 1) << c.year << "-" << c.month;
        EXPECT_EQ(calendar->pickerYear, c.year);
        EXPECT_EQ(calendar->pickerMonth, c.month);
        const auto& cells = picker->getDayCells();
        ASSERT_EQ(int(cells.size()), c.days) << c.year << "-" << c.month;
        // Distinct heights stand for rows, which holds as long as the cells of one row share
        // exactly the same y.
        std::set<float> rows;
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->getValue(), int(i) + 1);
            EXPECT_EQ(cells[i]->getTag(), int(i) + 101);
            rows.insert(cells[i]->getPositionY());
        }
        EXPECT_EQ(int(rows.size()), c.rows) << c.year << "-" << c.month;
        EXPECT_EQ(cells[0]->getPositionX(), float(picker->getMargin() + c.firstColumn * picker->getColumnWidth()));
        // The next day wraps to the left column under a Saturday.
        const int saturday = 6 - c.firstColumn;
        // "saturday" is the index of the first Saturday's cell. For August 2025 it is 6 - 5 = 1,
        // the 2nd, so index 2, the 3rd, must be back at the left margin and lower, y growing
        // upwards.
        EXPECT_EQ(cells[size_t(saturday + 1)]->getPositionX(), float(picker->getMargin()));
        EXPECT_LT(cells[size_t(saturday + 1)]->getPositionY(), cells[0]->getPositionY());
    }
}

TEST_F(DateShowPanelTest, TheArrowsCrossTheYearAndEachGridPostsOneUpdate)
{
    setDays(dateOf(2025, 1, 10), dateOf(2025, 1, 20));
    DateShowPanel* picker = showPicker();
    EXPECT_EQ(picker->getYearCell()->getText(), "2025");
    EXPECT_EQ(picker->getMonthCell()->getText(), "January");
    // Read after the picker opened, so the difference is the arrow's own post.
    int before = posts;
    clickOn(picker->getPrevButton());
    EXPECT_EQ(posts, before + 1);
    EXPECT_EQ(picker->getShownYear(), 2024);
    EXPECT_EQ(picker->getShownMonth(), 12);
    EXPECT_EQ(picker->getYearCell()->getText(), "2024");
    EXPECT_EQ(picker->getMonthCell()->getText(), "December");
    EXPECT_EQ(calendar->pickerYear, 2024);
    EXPECT_EQ(calendar->pickerMonth, 12);
    before = posts;
    clickOn(picker->getNextButton());
    EXPECT_EQ(posts, before + 1);
    EXPECT_EQ(picker->getShownYear(), 2025);
    EXPECT_EQ(picker->getShownMonth(), 1);
    EXPECT_EQ(picker->getDayCells().size(), 31u);
}

// Closing also resets the store's picker month to -1, the value for no open picker, and empties
// the grid.
TEST_F(DateShowPanelTest, APressedDayIsStoredDeliveredOnceAndClosesThePicker)
{
    DateShowPanel* picker = showPicker();
    clickOn(dayCell(12));
    EXPECT_EQ(selectedText(), "2025-03-12");
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(calendar->pickerYear, -1);
    EXPECT_EQ(calendar->pickerMonth, -1);
    EXPECT_TRUE(picker->getDayCells().empty());
}

TEST_F(DateShowPanelTest, WithoutClosingAfterChoosingThePickerStaysAndTheDayKeepsItsLook)
{
    DateShowPanel* picker = showPicker();
    picker->setCloseAfterChoosing(false);
    clickOn(dayCell(12));
    clickOn(dayCell(14));
    EXPECT_EQ(selectedText(), "2025-03-14");
    EXPECT_EQ(delivered, 2);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(dayCell(14)->isChosen());
    EXPECT_TRUE(dayCell(14)->hasChosenLook());
    EXPECT_EQ(dayCell(14)->getLabel()->getColor(), skin()[4]);
    // The look must move with the choice: the 12th, pressed first, gives it up when the 14th is
    // pressed.
    EXPECT_FALSE(dayCell(12)->hasChosenLook());
    EXPECT_EQ(picker->getChosenCell(), dayCell(14));
}

TEST_F(DateShowPanelTest, APressReleasedFivePointsSidewaysChoosesNothing)
{
    struct Case {
        float dx;
        float dy;
        bool chosen;
    };
    // The limit lies between 4 and 5 points to either side; a shift of 3 points in height along
    // with 4 sideways still chooses.
    const std::vector<Case> cases = {{5, 0, false}, {-5, 0, false}, {4, 0, true}, {-4, 3, true}};
    DateShowPanel* picker = showPicker();
    picker->setCloseAfterChoosing(false);
    for (const Case& c : cases) {
        // Back to the 1st, or the 15th chosen by one case would pass for the choice of the next.
        calendar->selectedDate = dateOf(2025, 3, 1);
        const int before = delivered;
        const Vec2 at = centreOf(dayCell(15));
        press(at.x, at.y);
        release(at.x + c.dx, at.y + c.dy);
        EXPECT_EQ(selectedText() == "2025-03-15", c.chosen) << c.dx;
        EXPECT_EQ(delivered, before + (c.chosen ? 1 : 0)) << c.dx;
    }
}

TEST_F(DateShowPanelTest, TheSelectedDayIsMarkedOnlyInItsMonthAndTodayTakesItsColour)
{
    setDays(dateOf(2025, 3, 5), dateOf(2025, 3, 12));
    DateShowPanel* picker = showPicker();
    for (DateShowItem* cell : picker->getDayCells())
        EXPECT_EQ(cell->isChosen(), cell->getValue() == 12) << cell->getValue();
    // Three colours are told apart here: today has 1 and an ordinary day 5, while a chosen day has
    // 4 in the case that keeps the picker open.
    EXPECT_EQ(dayCell(5)->getLabel()->getColor(), skin()[1]);
    EXPECT_EQ(dayCell(6)->getLabel()->getColor(), skin()[5]);
    // April has a 12th too, so a mark that compared the day number alone would show up here.
    picker->onNextMonth();
    for (DateShowItem* cell : picker->getDayCells())
        EXPECT_FALSE(cell->isChosen()) << cell->getValue();
    picker->setMarkSelectedDay(false);
    // Returns to the selected day's own month, where the 12th was marked before the setting went
    // off.
    picker->showMonth(2025, 3);
    EXPECT_FALSE(dayCell(12)->isChosen());
}

TEST_F(DateShowPanelTest, HoveringADayShowsTheChosenLookUntilThePointerLeaves)
{
    DateShowPanel* picker = showPicker();
    picker->setCloseAfterChoosing(false);
    clickOn(dayCell(3));
    const Vec2 at = centreOf(dayCell(20));
    moveMouse(at.x, at.y);
    EXPECT_TRUE(dayCell(20)->hasChosenLook());
    // Far enough to leave the 20th's cell while still near it; the next move goes to the window's
    // corner, away from the picker.
    moveMouse(at.x + 0.4f * picker->getColumnWidth() + 20, at.y + 40);
    EXPECT_FALSE(dayCell(20)->hasChosenLook());
    moveMouse(20, 20);
    EXPECT_FALSE(dayCell(20)->hasChosenLook());
    EXPECT_TRUE(dayCell(3)->hasChosenLook());
}

// Adds the year and month lists that open from the picker's two header cells.
class MonthYearListTest : public DateShowPanelTest {
protected:
    // 2025-06-01 on the exchange's clock.
    static constexpr int64_t kJune2025 = 1748736000;

    // Opens the year list with the exchange clock in 2025.
    MonthYearSelectPanel* openYears(DateShowPanel* picker)
    {
        // Before the click, because the list's last year follows from this clock: 2025 + 3 = 2028.
        setServerTime(kJune2025);
        clickOn(picker->getYearCell());
        return picker->getYearList();
    }
    // A year row carries its year as its tag, so the tags in list order are the years on offer.
    static std::vector<int> tagsOf(const MonthYearSelectPanel* list)
    {
        std::vector<int> tags;
        for (ScrollViewItem* row : list->getList()->getItems())
            tags.push_back(row->getTag());
        return tags;
    }
};

// The offset in rows is 2028 - year - 6, kept within 0 to 20, which leaves six later years below
// the shown one where there are that many. 2010 gives 18 - 6 = 12 rows, 2021 gives 1, 2025 would
// give -3 and stays at 0, and 1990, before the first year, stops at 20.
TEST_F(MonthYearListTest, TheYearListRunsFrom1997ToThreeYearsAheadAroundTheShownYear)
{
    struct Case {
        int shownYear;
        float offset;
    };
    // 32 years of 34 points in a view of 12 rows: at most 20 rows down, the
    // first year at the top.
    const std::vector<Case> cases = {{2010, -(12 * 34.0f)}, {2025, 0},          {2022, 0},
                                     {2021, -34},           {2003, -(19 * 34.0f)}, {1990, -(20 * 34.0f)}};
    for (const Case& c : cases) {
        calendar->selectedDate = dateOf(c.shownYear, 5, 5);
        DateShowPanel* picker = showPicker();
        MonthYearSelectPanel* list = openYears(picker);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isShown());
        EXPECT_EQ(list->getCurrentYear(), 2025);
        std::vector<int> years;
        for (int year = 1997; year <= 2028; ++year)
            years.push_back(year);
        EXPECT_EQ(tagsOf(list), years);
        EXPECT_EQ(list->getList()->getContentOffset().y, c.offset) << c.shownYear;
        EXPECT_EQ(picker->getExtraHitNode(), list);
        // List and picker both finish closing before the picker is removed, so the next year
        // starts with a fresh one.
        list->hidePanel();
        picker->hidePanel();
        advance(0.6f);
        picker->removeFromParent();
    }
}

TEST_F(MonthYearListTest, AYearRowJumpsTheGridToThatYear)
{
    // With 2010 shown, the view's 12 rows are 2005 to 2016, so the row of 2012 can be clicked
    // without scrolling.
    calendar->selectedDate = dateOf(2010, 5, 5);
    DateShowPanel* picker = showPicker();
    MonthYearSelectPanel* list = openYears(picker);
    ScrollViewItem* row = nullptr;
    for (ScrollViewItem* each : list->getList()->getItems())
        if (each->getTag() == 2012)
            row = each;
    ASSERT_NE(row, nullptr);
    const int before = posts;
    clickOn(row);
    EXPECT_EQ(picker->getShownYear(), 2012);
    EXPECT_EQ(picker->getShownMonth(), 5);
    EXPECT_EQ(picker->getYearCell()->getText(), "2012");
    EXPECT_EQ(calendar->pickerYear, 2012);
    EXPECT_EQ(posts, before + 1);
    EXPECT_FALSE(list->isShown());
    // The closed list no longer counts as part of the picker's hit area, as it did while open.
    EXPECT_EQ(picker->getExtraHitNode(), nullptr);
}

TEST_F(MonthYearListTest, AMonthRowJumpsTheGridToThatMonth)
{
    DateShowPanel* picker = showPicker();
    clickOn(picker->getMonthCell());
    MonthYearSelectPanel* list = picker->getMonthList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getList()->getItems().size(), 12u);
    // Rows run from January at index 0, so index 6 is July.
    ScrollViewItem* july = list->getList()->getItems()[6];
    EXPECT_EQ(july->getText(), "July");
    clickOn(july);
    EXPECT_EQ(picker->getShownMonth(), 7);
    EXPECT_EQ(picker->getMonthCell()->getText(), "July");
    EXPECT_EQ(picker->getDayCells().size(), 31u);
    EXPECT_FALSE(list->isShown());
}

TEST_F(MonthYearListTest, ADayPressedWhileTheListClosesChoosesNothing)
{
    DateShowPanel* picker = showPicker();
    picker->setCloseAfterChoosing(false);
    MonthYearSelectPanel* list = openYears(picker);
    ASSERT_TRUE(list->isShown());
    // The press outside the open list closes it and goes no further.
    clickOn(dayCell(15));
    EXPECT_FALSE(list->isShown());
    EXPECT_TRUE(list->isClosing());
    EXPECT_EQ(selectedText(), "2025-03-01");
    // Within the half second the day only clears the flags.
    clickOn(dayCell(15));
    EXPECT_EQ(selectedText(), "2025-03-01");
    EXPECT_EQ(delivered, 0);
    // The case lets no half second pass between the presses: it is the second press that ends the
    // closing state, and so the third one chooses.
    EXPECT_FALSE(list->isClosing());
    EXPECT_FALSE(dayCell(15)->isChosen());
    clickOn(dayCell(15));
    EXPECT_EQ(selectedText(), "2025-03-15");
    EXPECT_EQ(delivered, 1);
}

TEST_F(MonthYearListTest, HalfASecondAfterTheListClosedADayChoosesAgain)
{
    DateShowPanel* picker = showPicker();
    MonthYearSelectPanel* list = openYears(picker);
    list->hidePanel();
    // Longer than the half second, so the closing state ends by itself and the first press already
    // chooses.
    advance(0.6f);
    EXPECT_FALSE(list->isClosing());
    clickOn(dayCell(9));
    EXPECT_EQ(selectedText(), "2025-03-09");
    EXPECT_EQ(delivered, 1);
}

TEST_F(DateShowPanelTest, BackTodaySelectsTodayDeliversOnceAndCloses)
{
    // The template keeps the derived type for getBackTodayButton, while the target still receives
    // the picker as a DateShowPanel.
    auto* picker = showPicker(CalendarDateShowPanel::create(skin()[7], Size(380, 390)));
    // Two months on, the grid shows May, so the button has to work from a month without today.
    picker->onNextMonth();
    picker->onNextMonth();
    ASSERT_NE(picker->getBackTodayButton(), nullptr);
    EXPECT_EQ(picker->getBackTodayButton()->getTag(), CalendarDateShowPanel::kBackTodayTag);
    clickOn(picker->getBackTodayButton());
    // Today by the server clock, which the store takes from the machine.
    const LocalTime now = exchangeTimeFields(int64_t(std::time(nullptr)));
    EXPECT_EQ(calendar->selectedDate.text, dateOf(now.year, now.month, now.day).text);
    // SetUp had put 2025-01-10 into the store as today; the button must renew that date as well as
    // the selected one.
    EXPECT_EQ(calendar->today.text, calendar->selectedDate.text);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(picker->isVisible());
}

}  // namespace
