/*
 * Tests a date-range filter with three fixed periods and a button for a custom range. A click on a
 * period counts back from today, stores start and end as whole days, writes them into the range
 * label and tells the owner through onChange. Today comes from a source that the tests replace, so
 * the results do not depend on the real date. The lock and the owner's canChange can stop a click
 * before it has any effect. The remaining tests cover the layout, the captions and the skin
 * colours.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// 2026-03-03 12:00 on the exchange's clock.
constexpr int64_t kTuesdayNoon = 1772510400;

LocalTime day(int year, int month, int dayOfMonth)
{
    LocalTime date;
    date.year = year;
    date.month = month;
    date.day = dayOfMonth;
    return date;
}

// Also requires the time of day to be midnight, so a range that kept the hour of the clock fails.
// The time fields of the expected date are not looked at.
bool sameDay(const LocalTime& date, const LocalTime& expected)
{
    return date.year == expected.year && date.month == expected.month && date.day == expected.day &&
           date.hour == 0 && date.minute == 0 && date.second == 0;
}

// The today source belongs to the control's class, not to one control, so it is set before the
// control is created and taken back in TearDown.
class TimerFilterControlTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Today is the server clock's day, which the test sets.
        TimerFilterControl::setTodaySource([] { return exchangeTimeFields(int64_t(getServerTime())); });
        control = TimerFilterControl::create();
        ASSERT_NE(control, nullptr);
        scene->addChild(control);
        // These sizes fix where the period buttons stand; the clicks at x = 45, 150 and 255 in the
        // tests depend on them.
        control->layoutButtons(300, 160);
        control->onChange = [this](PanelButton* button) { changes.push_back(button->getTag()); };
    }
    void TearDown() override
    {
        // Both the source and the server clock outlive the control, so they are reset here to keep
        // a test's date from reaching the next one.
        TimerFilterControl::setTodaySource(nullptr);
        resetServerTime();
        WidgetTest::TearDown();
    }

    // The date is captured by value, because the source is called long after this function has
    // returned.
    void setToday(const LocalTime& today)
    {
        TimerFilterControl::setTodaySource([today] { return today; });
    }

    // Gives one flag per period, in button order. A locked hover look marks the selected period,
    // so at most one is expected to be true.
    std::vector<bool> lockedLooks() const
    {
        std::vector<bool> looks;
        for (RoundedButton* button : control->getPeriodButtons())
            looks.push_back(button->isHoverLocked());
        return looks;
    }

    TimerFilterControl* control = nullptr;
    // The tags of the buttons reported to the owner, in order: 1 to 3 for the periods and 4 for
    // the custom range.
    std::vector<int> changes;
};

struct MonthCase {
    const char* name;
    LocalTime today;
    LocalTime start;
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const MonthCase& c, std::ostream* out) { *out << c.name; }

class LastMonthTest : public TimerFilterControlTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(LastMonthTest, StartsOnTheSameDayOfThePreviousMonthOrItsLastDay)
{
    const MonthCase& c = GetParam();
    setToday(c.today);
    // Periods are numbered from 1 while the vector counts from 0, so period 3 is element 2. The
    // false asks for a silent selection, and changes must therefore stay empty.
    RoundedButton* button = control->selectPeriod(3, false);
    ASSERT_EQ(button, control->getPeriodButtons()[2]);
    EXPECT_TRUE(sameDay(control->getStartDate(), c.start));
    EXPECT_TRUE(sameDay(control->getEndDate(), c.today));
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d ~ %d/%02d/%02d", c.start.year, c.start.month, c.start.day,
                  c.today.year, c.today.month, c.today.day);
    EXPECT_EQ(control->getRangeLabel()->getString(), text);
    EXPECT_EQ(lockedLooks(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
}

// Covers a target month that is too short, with and without a leap day, and the step from January
// back into the year before. The names become part of the test names, so each must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Days, LastMonthTest,
                         ::testing::Values(MonthCase{"march31", day(2026, 3, 31), day(2026, 2, 28)},
                                           MonthCase{"march31LeapYear", day(2024, 3, 31), day(2024, 2, 29)},
                                           MonthCase{"january15", day(2026, 1, 15), day(2025, 12, 15)},
                                           MonthCase{"january31", day(2026, 1, 31), day(2025, 12, 31)},
                                           MonthCase{"may31", day(2026, 5, 31), day(2026, 4, 30)},
                                           MonthCase{"march1", day(2026, 3, 1), day(2026, 2, 1)}),
                         [](const ::testing::TestParamInfo<MonthCase>& info) { return info.param.name; });

TEST_F(TimerFilterControlTest, WeekButtonsGoBackFromTheServerClock)
{
    // Noon here is 04:00 UTC, so the exchange's clock runs eight hours ahead. One second earlier
    // is still March 3.
    setServerTime(kTuesdayNoon - 1);
    click(45, 16);
    // Seven days back from March 3 crosses into a February of 28 days: 3 + 28 - 7 = 24. The
    // two-week button gives 17 in the same way.
    EXPECT_TRUE(sameDay(control->getStartDate(), day(2026, 2, 24)));
    EXPECT_TRUE(sameDay(control->getEndDate(), day(2026, 3, 3)));
    EXPECT_EQ(control->getRangeLabel()->getString(), "2026/02/24 ~ 2026/03/03");
    EXPECT_EQ(lockedLooks(), (std::vector<bool>{true, false, false}));
    click(150, 16);
    EXPECT_TRUE(sameDay(control->getStartDate(), day(2026, 2, 17)));
    EXPECT_EQ(lockedLooks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(TimerFilterControlTest, ALockedControlIgnoresClicks)
{
    setToday(day(2026, 3, 31));
    control->setLocked(true);
    click(255, 16);
    // Calls the handler directly as well, so the lock must hold there and not just in the buttons'
    // input.
    control->onButtonClicked(control->getPeriodButtons()[0]);
    // A year of 0 means that no range has been chosen yet.
    EXPECT_EQ(control->getStartDate().year, 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TimerFilterControlTest, ARefusedClickChangesNothing)
{
    setToday(day(2026, 3, 31));
    // canChange is asked on each click, so swapping the answer below is enough to let the very
    // same click through.
    control->canChange = [] { return false; };
    click(255, 16);
    EXPECT_EQ(control->getStartDate().year, 0);
    EXPECT_TRUE(changes.empty());
    control->canChange = [] { return true; };
    click(255, 16);
    EXPECT_EQ(control->getStartDate().month, 2);
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(TimerFilterControlTest, TheCustomButtonOnlyTellsTheOwner)
{
    setToday(day(2026, 3, 31));
    control->selectPeriod(2, true);
    // A copy taken before the press, so that a change of the stored start by the custom button
    // would be noticed.
    const LocalTime start = control->getStartDate();
    PanelButton* custom = control->getCustomButton();
    const Vec2 middle = custom->convertToWorldSpace(Vec2(80, 22));
    click(middle.x, middle.y);
    EXPECT_EQ(changes, (std::vector<int>{2, 4}));
    EXPECT_TRUE(sameDay(control->getStartDate(), start));
    EXPECT_EQ(lockedLooks(), (std::vector<bool>{false, true, false}));
    // The owner's own range: no period stays selected.
    control->setDateText("2026/01/01 ~ 2026/01/31");
    EXPECT_EQ(control->getRangeLabel()->getString(), "2026/01/01 ~ 2026/01/31");
    EXPECT_EQ(lockedLooks(), (std::vector<bool>{false, false, false}));
    // Number 4 is the custom button's tag and not a period: the call returns null, and the owner
    // hears nothing even though the second argument asks for a report.
    EXPECT_EQ(control->selectPeriod(4, true), nullptr);
    EXPECT_EQ(changes.size(), 2u);
}

// Each button is 300 / 3 - 10 = 90 wide. The outer two touch the edges and the middle one is
// centred, so they cover 0 to 90, 105 to 195 and 210 to 300, with 15 between them.
TEST_F(TimerFilterControlTest, LaysThePeriodsUnderTheRangeButton)
{
    const std::vector<RoundedButton*>& buttons = control->getPeriodButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // Shares of 300 / 3 less 10.
    const float xs[] = {45, 150, 255};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->getTag(), i + 1);
        EXPECT_TRUE(buttons[i]->getAnchorPoint().equals(Vec2(0.5f, 0)));
        EXPECT_TRUE(buttons[i]->getPosition().equals(Vec2(xs[i], 0)));
        EXPECT_TRUE(buttons[i]->getContentSize().equals(Size(90, 32)));
        EXPECT_EQ(buttons[i]->getNormalCaption()->getString(),
                  LanguageDataBase::getText("phone_time_sel_" + std::to_string(i)));
    }
    EXPECT_TRUE(control->getLine()->getContentSize().equals(Size(300, 1)));
    EXPECT_TRUE(control->getLine()->getPosition().equals(Vec2(150, 45)));
    PanelButton* custom = control->getCustomButton();
    EXPECT_EQ(custom->getTag(), 4);
    EXPECT_TRUE(custom->getPosition().equals(Vec2(220, 80)));
    EXPECT_TRUE(custom->getContentSize().equals(Size(160, 45)));
    EXPECT_TRUE(control->getRangeLabel()->getDimensions().equals(Size(110, 0)));
    Node* icon = custom->getNormalImage();
    // Adding the width times the anchor makes the icon's left edge stand 10 from the button's
    // edge, whatever its anchor is. The height of 22.5 is half of 45.
    EXPECT_FLOAT_EQ(icon->getPositionX(), icon->getContentSize().width * icon->getAnchorPoint().x + 10);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 22.5f);

    // Hiding must also stop the buttons from listening for touches, and showing has to turn that
    // on again.
    control->hideControl();
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(custom->isTouchListening());
    control->showControl();
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(buttons[0]->isTouchListening());
}

TEST_F(TimerFilterControlTest, ThePeriodCaptionsFollowTheLanguage)
{
    changeLanguage(0);
    // Both captions of a button are checked, since a relabelling of only the normal one would show
    // the old language on hover. Tags start at 1 and the language keys at 0, hence the
    // subtraction.
    for (RoundedButton* button : control->getPeriodButtons())
        for (Label* caption : {button->getNormalCaption(), button->getHoverCaption()})
            EXPECT_EQ(caption->getString(),
                      LanguageDataBase::getTextByIndex("phone_time_sel_" + std::to_string(button->getTag() - 1), 0));
    // Checks the way back and also leaves the shared language as it was, which this fixture's own
    // TearDown does not do.
    changeLanguage(1);
    EXPECT_EQ(control->getPeriodButtons()[0]->getNormalCaption()->getString(), "1 week");
}

TEST_F(TimerFilterControlTest, TheSkinColoursTheParts)
{
    // Applies the skin to the existing nodes first, so the colours compared below are those of the
    // record read next.
    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(control->getLine()->getColor() == skin[11]);
    EXPECT_TRUE(control->getRangeLabel()->getColor() == skin[5]);
    RoundedButton* button = control->getPeriodButtons()[0];
    EXPECT_TRUE(button->getNormalImage()->getColor() == skin[8]);
    EXPECT_TRUE(button->getSelectedImage()->getColor() == skin[4]);
    EXPECT_TRUE(button->getHoverCaption()->getColor() == Color3B::WHITE);
    EXPECT_TRUE(button->getNormalCaption()->getColor() == skin[10]);
}

}  // namespace
