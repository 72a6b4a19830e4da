#include "CalendarPageFixture.h"

#include "Classes/UIModule/Calendar/CalendarDateShowPanel.h"
#include "Classes/UIModule/Calendar/DateShowItem.h"
#include "Classes/UIModule/CalendarPage/AreaSelectItem.h"
#include "Classes/UIModule/CalendarPage/CalendarAreaSelPanel.h"
#include "Classes/UIModule/CalendarPage/SelectWarringTimePanel.h"
#include "Classes/UIModule/CalendarPage/StatusSelectPanel.h"
#include "Classes/UIModule/CalendarPage/StatusSelectScrollView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <string>
#include <vector>

using engine::Vec2;

namespace {

// The data id the service gives release i of a day (days since 1970).
int64_t dataIdOf(int64_t dayNumber, int i) { return dayNumber * 100 + i + 1; }
constexpr int64_t kTodayNumber = 20098; // 2025-01-10

// Whether the row of the release shows it released, with its status badge.
bool showsReleased(ScrollViewItem* row)
{
    if (row == nullptr || row->getChildByTag(CalendarDateScrollView::kBadgeTag) == nullptr)
        return false;
    engine::Node* mark = row->getChildByTag(CalendarDateScrollView::kReminderTag);
    auto* caption = mark != nullptr ? dynamic_cast<LangLabelTTF*>(mark->getChildByTag(1)) : nullptr;
    return caption != nullptr && caption->getString() == LanguageDataBase::getText("riliLPub");
}

}  // namespace

TEST_F(CalendarPageTest, ThePeerPublishesTheReleasesThatFallDueInASpan)
{
    std::vector<std::string> pushed;
    m_peer.calendar().setPublisher([&](const std::string& json) {
        pushed.push_back(json);
        return 1;
    });
    const struct {
        int64_t from;
        int64_t to;
        std::vector<int64_t> ids;
    } cases[] = {
        // The first release of the day is due at 08:00 on the exchange's
        // clock, 20 minutes after kNow; the second at 09:15.
        {kNow, kNow + 1199, {}},
        {kNow, kNow + 1200, {dataIdOf(kTodayNumber, 0)}},
        {kNow + 1200, kNow + 5700, {dataIdOf(kTodayNumber, 1)}},
        {kNow, kNow, {}},
        {kNow + 10, kNow, {}},
        // The whole of the day before, across the exchange's midnight.
        {kNow - 86400, kNow,
         {dataIdOf(kTodayNumber - 1, 0), dataIdOf(kTodayNumber - 1, 1), dataIdOf(kTodayNumber - 1, 2),
          dataIdOf(kTodayNumber - 1, 3), dataIdOf(kTodayNumber - 1, 4), dataIdOf(kTodayNumber - 1, 5),
          dataIdOf(kTodayNumber - 1, 6), dataIdOf(kTodayNumber - 1, 7), dataIdOf(kTodayNumber - 1, 8),
          dataIdOf(kTodayNumber - 1, 9), dataIdOf(kTodayNumber - 1, 10), dataIdOf(kTodayNumber - 1, 11)}},
    };
    for (const auto& c : cases) {
        pushed.clear();
        EXPECT_EQ(m_peer.calendar().publishDue(c.from, c.to), int(c.ids.size())) << c.from << " " << c.to;
        ASSERT_EQ(pushed.size(), c.ids.size());
        for (size_t k = 0; k < c.ids.size(); ++k) {
            EXPECT_NE(pushed[k].find("\"data_id\": " + std::to_string(c.ids[k]) + ","), std::string::npos)
                << pushed[k];
            EXPECT_NE(pushed[k].find("\"action\": 1,"), std::string::npos) << pushed[k];
        }
    }
    // The live item carries the values the data list serves.
    const std::string item = peers::CalendarService::liveReleaseJson(2025, 1, 10, 1);
    for (const char* part : {"\"type\": 1", "\"channel\": [1, 5]", "\"country\": \"China\"", "\"name\": \"CPI YoY\"",
                             "\"time\": \"2025-01-10 09:15:00\"", "\"consensus\": \"160.1\"", "\"actual\": 160.20"})
        EXPECT_NE(item.find(part), std::string::npos) << part << " in " << item;
}

TEST_F(CalendarLiveTest, AReleaseThePeerPublishesTurnsItsRowReleased)
{
    CalendarView* page = openSignedIn();
    ASSERT_NE(page, nullptr);
    const int id = int(dataIdOf(kTodayNumber, 1));
    ASSERT_NE(rowOf(page, id), nullptr);
    EXPECT_FALSE(showsReleased(rowOf(page, id)));
    EXPECT_EQ(m_peer.calendar().publishDue(kNow + 1200, kNow + 5700), 1);
    ASSERT_TRUE(framesUntil([&] { return showsReleased(rowOf(page, id)); }));
    EXPECT_EQ(calendar->findDataItem(id)->actual, "160.20");
    EXPECT_GT(calendar->findDataItem(id)->result, 0);
}

// What a user does with the page, all by taps: a day of the strip, a day
// of the month picker, one area, two statuses, a reminder; then the
// release comes out.
TEST_F(CalendarLiveTest, ThePageByTapsFromDayToReminderToRelease)
{
    selectTimeZone(zoneOfHours(0));
    CalendarView* page = openSignedIn();
    ASSERT_NE(page, nullptr);
    director->setWinSizeForView(mainView, 1600, 1000);
    page->setPanelSize(600, 900);
    // The strip's view slides back to the shown day.
    scheduler()->update(0);
    scheduler()->update(0.5f);
    auto settled = [&](const std::string& day) {
        return framesUntil([&] {
            return !page->isBusy() && calendar->selectedDate.text == day &&
                   calendar->copyDataOfDay(day).second && rowCount(page) > 0;
        });
    };

    // Yesterday on the strip.
    CalendarDateScroll* strip = page->getDateStrip();
    tap(strip->getItems().at(size_t(strip->getSelectedIndex() - 1)));
    ASSERT_TRUE(settled("2025-01-09"));

    // The 8th in the month picker.
    tap(page->getCalendarButton());
    CalendarDateShowPanel* picker = page->getMonthPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    DateShowItem* eighth = nullptr;
    for (DateShowItem* cell : picker->getDayCells())
        if (cell->isVisible() && cell->getValue() == 8 && eighth == nullptr)
            eighth = cell;
    ASSERT_NE(eighth, nullptr);
    tap(eighth);
    ASSERT_TRUE(settled("2025-01-08"));
    EXPECT_FALSE(picker->isVisible());

    // The United States only.
    tap(page->getFilterButton());
    CalendarAreaSelPanel* filter = page->getFilterPopup();
    ASSERT_NE(filter, nullptr);
    tap(filter->findButton(201));
    tap(filter->getOkButton());
    EXPECT_EQ(page->getFilterPopup(), nullptr);
    EXPECT_EQ(calendar->filter.country, "United States|");
    std::vector<int> shown;
    for (ScrollViewItem* row : page->getDataList()->getItems())
        if (row->isVisible() && calendar->findDataItem(row->getTag()) != nullptr)
            shown.push_back(row->getTag());
    const int64_t eighthNumber = kTodayNumber - 2;
    EXPECT_EQ(shown, (std::vector<int>{int(dataIdOf(eighthNumber, 0)), int(dataIdOf(eighthNumber, 8))}));

    // Two statuses from a released row's badge.
    ScrollViewItem* released = rowOf(page, int(dataIdOf(eighthNumber, 0)));
    ASSERT_TRUE(showsReleased(released));
    tap(released->getChildByTag(CalendarDateScrollView::kBadgeTag));
    StatusSelectPanel* statuses = page->getStatusPopup();
    ASSERT_NE(statuses, nullptr);
    // The settings' choice, "today", comes ticked: off with it, on with two
    // others.
    ASSERT_EQ(calendar->statusSelection.ids, std::vector<int>{1});
    tap(statuses->getList()->rowOf(1));
    tap(statuses->getList()->rowOf(2));
    tap(statuses->getList()->rowOf(3));
    EXPECT_EQ(calendar->statusSelection.ids, (std::vector<int>{2, 3}));
    tap(statuses->getCloseButton());
    EXPECT_FALSE(statuses->isVisible());
    std::vector<int> types;
    SettingData::getInstance()->getCalendarTypes(types);
    EXPECT_EQ(types, (std::vector<int>{2, 3}));

    // Back to today: a reminder 15 minutes before the 08:00 release.
    strip = page->getDateStrip();
    ScrollViewItem* todayTile = nullptr;
    for (size_t k = 0; k < strip->getDates().size(); ++k) {
        const StripDate& date = strip->getDates()[k];
        if (formatDate(date.year, date.month, date.day) == kToday)
            todayTile = strip->getItems().at(k);
    }
    ASSERT_NE(todayTile, nullptr);
    tap(todayTile);
    ASSERT_TRUE(settled(kToday));
    const int id = int(dataIdOf(kTodayNumber, 0));
    ScrollViewItem* row = rowOf(page, id);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(showsReleased(row));
    tap(row->getChildByTag(CalendarDateScrollView::kReminderTag));
    auto* reminder =
        dynamic_cast<SelectWarringTimePanel*>(WorldScene::getInstance()->getChildByTag(CalendarView::kReminderTag));
    ASSERT_NE(reminder, nullptr);
    tap(reminder->getButtons().at(3));
    const int64_t due = calendar->findDataItem(id)->iPubTime;
    ASSERT_TRUE(FavoritesData::getInstance()->getReminders().has(uint32_t(id)));
    EXPECT_EQ(FavoritesData::getInstance()->getReminders().all().at(uint32_t(id)).time, uint32_t(due + 28800 - 900));
    EXPECT_EQ(named(rowOf(page, id)->getChildByTag(CalendarDateScrollView::kReminderTag), "clockTime"),
              "07:45 " + LanguageDataBase::getText("warnningTime"));

    // 08:00 on the peer's clock: the release comes out.
    EXPECT_EQ(m_peer.calendar().publishDue(kNow, kNow + 1200), 1);
    ASSERT_TRUE(framesUntil([&] { return showsReleased(rowOf(page, id)); }));
}
