/*
 * Checks the strip of day tiles by driving CalendarDateScroll through its own calls and through
 * clicks, then reading back its dates, tiles, indexes and scroll target. SetUp puts a strip of 280
 * by 46 into the scene, and the tests call setDate before they look at tiles. Two indexes are kept
 * apart: the selected tile, and the current one, which says where the view has been moved. Days
 * that the strip selects arrive in chosen through the select callback, so a test that counts them
 * clears the vector first.
 */
#include "DateControlsFixture.h"

#include "Classes/UIModule/Calendar/CalendarWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// The machine's zone for one case, put back after it.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        // Copied into a string before setenv runs, since the pointer from getenv need not stay
        // valid once the environment changes.
        const char* before = std::getenv("TZ");
        m_hadZone = before != nullptr;
        if (m_hadZone)
            m_before = before;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it localtime_r and its like may go on using
        // the former zone.
        tzset();
    }
    ~ZoneScope()
    {
        // An unset TZ differs from an empty one, so a variable that was absent is removed again
        // and not set to "".
        if (m_hadZone)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_before;
};

class CalendarDateScrollTest : public DateControlsTest {
protected:
    // 2025-01-31 20:00:00 UTC: 2025-02-01 04:00 on the exchange's clock.
    static constexpr int64_t kLateJanuary = 1738353600;
    static constexpr float kTile = 40;

    void SetUp() override
    {
        DateControlsTest::SetUp();
        setDays(dateOf(2025, 2, 1), dateOf(2025, 2, 1));
        strip = CalendarDateScroll::create(Size(280, 46), unsigned(kTile));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null strip.
        ASSERT_NE(strip, nullptr);
        strip->setDirection(engine::extension::ScrollView::Direction::HORIZONTAL);
        strip->setAnchorPoint(Vec2::ZERO);
        strip->setItemSize(Size(kTile, kTile));
        strip->setTouchEnabled(true);
        strip->setMouseEnabled(true);
        strip->setPosition(20, 400);
        strip->setSelectCallback([this](const StripDate& date) {
            chosen.push_back(formatDate(date.year, date.month, date.day));
        });
        scene->addChild(strip);
    }

    std::string dateAt(int index) const
    {
        const StripDate& date = strip->getDates().at(size_t(index));
        return formatDate(date.year, date.month, date.day);
    }
    ScrollViewItem* tile(int index) const { return strip->getItems().at(size_t(index)); }
    // The strip after its scroll has ended.
    void settle() { advance(0.5f); }

    CalendarDateScroll* strip = nullptr;
    std::vector<std::string> chosen;
};

TEST_F(CalendarDateScrollTest, TheTilesSurroundTheExchangeDayWhateverTheMachinesZone)
{
    // At kLateJanuary it is still 31 January in UTC and Los Angeles but already 1 February in
    // Tokyo. Tiles built from the machine's local date would therefore differ between the passes.
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        ZoneScope scope(zone);
        // setDate reports the selected day on each pass although the day stays the same, so
        // without this the second pass would find two entries.
        chosen.clear();
        strip->setDate(kLateJanuary);
        ASSERT_EQ(strip->getItems().size(), 31u) << zone;
        // 31 tiles put 15 days on either side of index 15: 1 February less 15 days is 17 January,
        // plus 15 is 16 February.
        EXPECT_EQ(dateAt(0), "2025-01-17") << zone;
        EXPECT_EQ(dateAt(14), "2025-01-31") << zone;
        EXPECT_EQ(dateAt(15), "2025-02-01") << zone;
        EXPECT_EQ(dateAt(30), "2025-02-16") << zone;
        EXPECT_EQ(strip->getSelectedIndex(), 15) << zone;
        EXPECT_EQ(strip->getCurrentIndex(), 15) << zone;
        const StripDate& middle = strip->getDates()[15];
        EXPECT_TRUE(middle.selected);
        EXPECT_TRUE(middle.today);
        EXPECT_EQ(middle.weekday, 6) << zone;
        EXPECT_EQ(strip->getDates()[16].weekday, 7) << zone;
        EXPECT_EQ(chosen, std::vector<std::string>{"2025-02-01"}) << zone;
        EXPECT_EQ(tile(15)->getText(), "2025-02-01");
        EXPECT_EQ(named(tile(15), "weekKey"), "Sat");
        EXPECT_EQ(named(tile(15), "dayKey"), "01");
        EXPECT_EQ(named(tile(16), "weekKey"), "Sun");
        // Centred: three tiles on each side of it in a strip of seven.
        EXPECT_EQ(strip->getScrollTarget().x, -(15 - 3) * kTile) << zone;
    }
}

TEST_F(CalendarDateScrollTest, OnlyTheSelectedTileHasTheSelectedLookAndMarksStayHidden)
{
    strip->setDate(kLateJanuary);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    for (int i = 0; i < 31; ++i) {
        // Colour 4 of the skin marks the selected tile, colour 8 the others.
        EXPECT_EQ(tile(i)->getColor(), i == 15 ? skin[4] : skin[8]) << i;
        EXPECT_FALSE(tile(i)->getChildByTag(CalendarDateScroll::kDotTag)->isVisible()) << i;
        EXPECT_FALSE(tile(i)->getChildByTag(CalendarDateScroll::kMonthTag)->isVisible()) << i;
    }
    EXPECT_EQ(tile(15)->getChildByTag(CalendarDateScroll::kDayTag)->getColor(), engine::Color3B::WHITE);
}

TEST_F(CalendarDateScrollTest, TheWidthBeyondSevenTilesIsSpreadBetweenThem)
{
    struct Case {
        int width;
        int gap;
    };
    strip->setDate(kLateJanuary);
    // The gap is the whole part of (width - 7 * 40) / 7 and not less than 0: 320 leaves 40 and
    // gives 5, 600 leaves 320 and gives 45, while 200 is too narrow and gives 0.
    for (const Case& c : std::vector<Case>{{280, 0}, {320, 5}, {330, 7}, {200, 0}, {600, 45}}) {
        strip->setViewSize(c.width, 46);
        EXPECT_EQ(strip->getGap(), c.gap) << c.width;
        EXPECT_EQ(tile(1)->getPositionX() - tile(0)->getPositionX(), kTile + c.gap) << c.width;
    }
}

TEST_F(CalendarDateScrollTest, JumpsMoveTheViewBySixAndStopAtTheEnds)
{
    strip->setDate(kLateJanuary);
    strip->onDateClicked(tile(26));
    EXPECT_EQ(strip->getCurrentIndex(), 26);
    strip->jumpToRight();
    // 26 + 6 would be 32 and is cut to 31, the number of tiles; further down, 3 - 6 is cut to 0.
    EXPECT_EQ(strip->getCurrentIndex(), 31);
    EXPECT_EQ(strip->getScrollTarget(), strip->minContainerOffset());
    strip->onDateClicked(tile(3));
    strip->jumpToLeft();
    EXPECT_EQ(strip->getCurrentIndex(), 0);
    EXPECT_EQ(strip->getScrollTarget(), strip->maxContainerOffset());
    strip->jumpToRight();
    EXPECT_EQ(strip->getCurrentIndex(), 6);
    // The jumps move the view, not the selection.
    EXPECT_EQ(strip->getSelectedIndex(), 3);
}

TEST_F(CalendarDateScrollTest, AClickOnAnotherTileSelectsItAndTheSelectedOrALockedOneDoNothing)
{
    strip->setDate(kLateJanuary);
    // Lets the scroll begun by setDate run out first, so that the tiles stand still when they are
    // clicked.
    settle();
    chosen.clear();
    clickOn(tile(15));
    EXPECT_TRUE(chosen.empty());
    clickOn(tile(16));
    EXPECT_EQ(chosen, std::vector<std::string>{"2025-02-02"});
    EXPECT_EQ(strip->getSelectedIndex(), 16);
    EXPECT_EQ(strip->getCurrentIndex(), 16);
    EXPECT_FALSE(strip->getDates()[15].selected);
    EXPECT_TRUE(strip->getDates()[16].selected);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_EQ(tile(15)->getColor(), skin[8]);
    EXPECT_EQ(tile(16)->getColor(), skin[4]);
    settle();
    strip->setLocked(true);
    clickOn(tile(17));
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(strip->getSelectedIndex(), 16);
}

TEST_F(CalendarDateScrollTest, WithoutTheSelectedDayAmongTheTilesNoneIsSelected)
{
    // This day lies outside the tiles' range of 17 January to 16 February, so the index is -1, the
    // callback stays silent and the view rests at the left end, where jumpToLeft also stops.
    calendar->selectedDate = dateOf(2024, 6, 1);
    strip->setDate(kLateJanuary);
    EXPECT_EQ(strip->getSelectedIndex(), -1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(strip->getScrollTarget(), strip->maxContainerOffset());
}

}  // namespace
