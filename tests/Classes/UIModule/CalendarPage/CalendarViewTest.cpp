/*
 * Drives the calendar page in the running world scene and checks its layout, its busy state, the
 * choice of a day, live updates and reminders. Requests go to the peer's calendar service, replies
 * fill the shared CalendarData, and the page's lists show the records held there, so the tests
 * pick their ids from that store and look for the rows with them. Replies are waited for with
 * framesUntil, while timers are moved on by hand through scheduler()->update.
 */
#include "CalendarPageFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/CustomEvents.h"

#include "Classes/UIModule/Calendar/CalendarDateShowPanel.h"
#include "Classes/UIModule/Calendar/CalendarEventScrollView.h"
#include "Classes/UIModule/CalendarPage/SelectWarringTimePanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "support/ScaleAndLanguage.h"

using engine::Size;
using engine::Vec2;

TEST_F(CalendarPageTest, TheLeftColumnsPageShowsTodaysReleasesFromTheService)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_peer.script().requests("calendar/data").front().body, kToday);
    // The events of the day are asked for the badge of their tab.
    EXPECT_TRUE(framesUntil([&] { return sent("event") == 1; }));
    EXPECT_EQ(int(calendar->filteredDataOfDay(kToday).size()), peers::CalendarService::kReleasesPerDay);
    EXPECT_GT(rowCount(page), 0);
    EXPECT_TRUE(page->getDataList()->isVisible());
    EXPECT_EQ(page->getMonthLabel()->getString(), "1");
    EXPECT_FALSE(page->getLoadingSprite()->isVisible());
}

TEST_F(CalendarPageTest, TheHeaderStripAndListStandWhereTheLayoutPutsThem)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    page->setPanelSize(600, 900);
    // Positions are of each node's anchor point, counted from the page's lower left corner. With
    // the page 600 x 900 the arrows mirror each other at 18 and 600 - 18 = 582, the tabs follow in
    // steps of 70, and the strip begins 5 from the left.
    const struct {
        engine::Node* node;
        Vec2 at;
    } cases[] = {
        {page->getCalendarButton(), {570, 883}},
        {page->getTab(0), {30, 875}},
        {page->getTab(1), {100, 875}},
        {page->getTab(2), {170, 875}},
        {page->getDateStrip(), {5, 815}},
        {page->getArrow(false), {18, 838}},
        {page->getArrow(true), {582, 838}},
    };
    for (const auto& c : cases) {
        const Vec2 at = inPage(page, c.node);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.node->getName();
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.node->getName();
    }
    EXPECT_FLOAT_EQ(page->getFilterButton()->getPositionX(),
                    600 - 35 - page->getCalendarButton()->getContentSize().width);
    // The strip leaves 5 on either side, 600 - 2 * 5 = 590, and the list takes what the header of
    // 90 leaves, 900 - 90 = 810.
    EXPECT_EQ(page->getDateStrip()->getViewSize(), Size(590, 46));
    EXPECT_EQ(page->getDataList()->getViewSize(), Size(600, 810));
    EXPECT_EQ(page->getHeader()->getContentSize(), Size(600, 90));
}

// At interface scales 1 and 2, in both languages, and after a change to
// the other language: each tab's caption ends before the next tab, the last
// before the filter button; the Chinese ones are drawn whole.
TEST_F(CalendarPageTest, TheTabsEndBeforeTheirNeighbours)
{
    ScaleAndLanguageRestore restore;
    // The page is created in the language of made and then changed to that of shown; where they
    // are the same, the change must leave the tabs fitting too.
    const struct {
        float scale;
        int made;
        int shown;
    } cases[] = {
        {1, LanguageDataBase::kChinese, LanguageDataBase::kChinese},
        {1, LanguageDataBase::kEnglish, LanguageDataBase::kEnglish},
        {2, LanguageDataBase::kChinese, LanguageDataBase::kChinese},
        {2, LanguageDataBase::kEnglish, LanguageDataBase::kEnglish},
        {2, LanguageDataBase::kChinese, LanguageDataBase::kEnglish},
        {2, LanguageDataBase::kEnglish, LanguageDataBase::kChinese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", made in " << c.made << ", shown in "
                                          << c.shown);
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.made);
        CalendarView* page = CalendarView::create(engine::Color3B::BLACK, int(400 * c.scale), int(600 * c.scale), false);
        ASSERT_NE(page, nullptr);
        // The page has no parent that would keep it, so the test holds its own reference until the
        // release at the end of the round.
        page->retain();
        // The language change as the settings make it, for this page's tabs.
        LanguageDataBase::setCurLanguage(c.shown);
        // Order matters: the language is switched, the captions are set under it, and only then is
        // the event posted, so that whoever answers it finds the new captions.
        const char* const keys[] = {"riliData", "riliEvent", "riliHoliday"};
        for (int tab = 0; tab < 3; ++tab)
            page->getTab(tab)->setLangKey(keys[tab]);
        postCustomEventToAllViews("setLanguage");
        for (int tab = 0; tab < 3; ++tab) {
            const engine::Rect box = page->getTab(tab)->getBoundingBox();
            const float end = tab < 2 ? page->getTab(tab + 1)->getPositionX()
                                      : page->getFilterButton()->getBoundingBox().origin.x;
            EXPECT_LE(box.getMaxX(), end) << tab;
            EXPECT_GT(box.size.width, 0) << tab;
            // The events badge, right of its caption, ends before the next
            // tab too.
            if (tab == 1) {
                const engine::Sprite* badge = page->getEventBadge();
                ASSERT_NE(badge, nullptr);
                // The badge's box is in the tab's own space, so it is scaled with the tab and
                // moved by the tab's left edge. A badge ending at 60 in a tab scaled to 0.5 that
                // begins at 100 ends at 100 + 60 * 0.5 = 130.
                const float badgeEnd = box.origin.x + badge->getBoundingBox().getMaxX() * page->getTab(1)->getScaleX();
                EXPECT_GT(badge->getBoundingBox().origin.x * page->getTab(1)->getScaleX() + box.origin.x,
                          box.getMaxX() - 1);
                EXPECT_LE(badgeEnd, end);
            }
            // An English caption may be scaled down to fit; only the Chinese ones have to stay at
            // full size.
            if (c.shown == LanguageDataBase::kChinese) {
                EXPECT_EQ(page->getTab(tab)->getScale(), 1) << tab;
            }
        }
        page->release();
    }
}

TEST_F(CalendarPageTest, TheWidthKeepsWithinTheMainWindowButNotInTheMiniWindow)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    director->setWinSizeForView(mainView, 1000, 600);
    // In the 1000 wide window a width is held between 380 and 1000 - 60 = 940, so 300 grows, 990
    // shrinks and 500 stays. Outside the main window 300 is taken as asked.
    const struct {
        float asked;
        bool inMainWindow;
        float width;
    } cases[] = {{300, true, 380}, {990, true, 940}, {500, true, 500}, {300, false, 300}};
    for (const auto& c : cases) {
        page->setInMainWindow(c.inMainWindow);
        page->setPanelSize(c.asked, 600);
        EXPECT_FLOAT_EQ(page->getContentSize().width, c.width) << c.asked << " " << c.inMainWindow;
    }
}

TEST_F(CalendarPageTest, ARequestOfTheShownTabKeepsThePageBusyUntilItsReply)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    // The delay holds the reply back long enough for the checks on the busy page to run before it
    // arrives.
    m_peer.calendar().setDelay(std::chrono::milliseconds(300));
    // The badge's request of the day's events is forgotten, so that the tab
    // asks again.
    calendar->clearEventThrottle(kToday);
    page->getTab(1)->performClick();
    ASSERT_EQ(calendar->page, 1);
    EXPECT_TRUE(page->isBusy());
    EXPECT_TRUE(page->getLoadingSprite()->isVisible());
    EXPECT_TRUE(page->getDateStrip()->isLocked());

    // Tabs, arrows and the month picker do nothing meanwhile.
    const int shownIndex = page->getDateStrip()->getCurrentIndex();
    page->getTab(0)->performClick();
    page->getArrow(true)->performClick();
    page->getCalendarButton()->performClick();
    EXPECT_EQ(calendar->page, 1);
    EXPECT_EQ(page->getDateStrip()->getCurrentIndex(), shownIndex);
    EXPECT_EQ(page->getMonthPicker(), nullptr);

    // The reply ends it before the second is up.
    ASSERT_TRUE(framesUntil([&] { return !page->isBusy(); }));
    EXPECT_FALSE(page->getLoadingSprite()->isVisible());
    EXPECT_TRUE(page->getEventList()->isVisible());
    EXPECT_FALSE(page->getDataList()->isVisible());
    EXPECT_GT(page->getEventList()->getItems().size(), 0u);
}

TEST_F(CalendarPageTest, AnUnansweredRequestFreesThePageAfterASecond)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    // The page is only told of a request that was never sent, so no reply can end the loading and
    // the timer is left to do it.
    page->onRiliRequestStarted(2025, 1, 10, kToday, 0);
    EXPECT_TRUE(page->isBusy());
    // Another day's or another tab's request does not touch it.
    page->setLoading(false);
    // The page shows 10 January on tab 0: the first call differs in the day, the second in the
    // tab.
    page->onRiliRequestStarted(2025, 1, 11, "2025-01-11", 0);
    page->onRiliRequestStarted(2025, 1, 10, kToday, 2);
    EXPECT_FALSE(page->isBusy());
    page->onRiliRequestStarted(2025, 1, 10, kToday, 0);
    // 19 steps of 0.05 s make 0.95 s, still within the second; the 0.1 s after them brings it to
    // 1.05 s.
    for (int i = 0; i < 19; ++i)
        scheduler()->update(0.05f);
    EXPECT_TRUE(page->isBusy());
    scheduler()->update(0.1f);
    EXPECT_FALSE(page->isBusy());
    EXPECT_FALSE(page->getDateStrip()->isLocked());
}

TEST_F(CalendarPageTest, TodayPickedWithADueReleaseAsksOnceMoreAndARefusalEndsTheLoading)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    CalendarDataItem* due = calendar->findDataItem(calendar->filteredDataOfDay(kToday).front()->dataId);
    ASSERT_NE(due, nullptr);
    // A result of 0 with a publishing time already past makes the release due, the case in which
    // picking today asks a second time.
    due->result = 0;
    due->iPubTime = int(kNow) - 100;
    const size_t before = sent("data");
    // The throttle spent: every request of the day is held back now.
    while (calendar->allowDataRequest(kToday)) {
    }
    StripDate today;
    today.year = 2025;
    today.month = 1;
    today.day = 10;
    page->onDateSelected(today);
    // Both requests fall within the throttle of the first: none goes out and
    // nothing keeps the page waiting.
    EXPECT_FALSE(page->isBusy());
    // The count is compared only after the drain, because a request still on its way would not be
    // in it yet.
    drainRequests(m_peer.webAddress("/drain"));
    EXPECT_EQ(sent("data"), before);
}

TEST_F(CalendarPageTest, ADayOfTheStripBecomesTheShownDayAndIsAskedFor)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> posted;
    engine::EventListenerCustom* listener = director->getEventDispatcher()->addCustomEventListener(
        mainView, "phoneCalenderSelectDate",
        [&](engine::EventCustom* event) { posted.push_back(*static_cast<std::string*>(event->getUserData())); });
    calendar->filter.isAllStatus = false;
    calendar->filter.statusId = 1;
    CalendarDateScroll* strip = page->getDateStrip();
    // One tile stands for one day, so ten tiles past the selected 10 January is the 20th.
    ScrollViewItem* tile = strip->getItems().at(size_t(strip->getSelectedIndex() + 10));
    strip->onDateClicked(tile);
    // The listener writes into a local vector, so it is removed before the test ends.
    director->getEventDispatcher()->removeEventListener(listener);

    EXPECT_EQ(calendar->selectedDate.text, "2025-01-20");
    EXPECT_EQ(page->getMonthLabel()->getString(), "1");
    EXPECT_EQ(posted, std::vector<std::string>{"1"});
    // Today-only goes back to every status on another day.
    EXPECT_TRUE(calendar->filter.isAllStatus);
    ASSERT_TRUE(framesUntil([&] { return !page->isBusy() && sent("data") == 2; }));
    EXPECT_EQ(m_peer.script().requests("calendar/data").back().body, "2025-01-20");
    ASSERT_TRUE(framesUntil([&] { return calendar->getEventCountOfDay("2025-01-20") > 0; }));
    EXPECT_EQ(int(calendar->filteredDataOfDay("2025-01-20").size()), peers::CalendarService::kReleasesPerDay);
}

TEST_F(CalendarPageTest, TheMonthPickerMovesTheStripToThePickedDay)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    page->getCalendarButton()->performClick();
    CalendarDateShowPanel* picker = page->getMonthPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->getAnchorPoint(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(picker->getPositionX(), page->getContentSize().width);
    EXPECT_FLOAT_EQ(picker->getPositionY(), inPage(page, page->getCalendarButton()).y - 25);

    // The date is written where the picker would leave it; updateText has to follow, so that the
    // text agrees with the three numbers when the page reads it.
    calendar->selectedDate.year = 2024;
    calendar->selectedDate.month = 12;
    calendar->selectedDate.day = 24;
    calendar->selectedDate.updateText();
    page->onMonthPicked();
    const StripDate& middle = page->getDateStrip()->getDates().at(15);
    EXPECT_EQ(formatDate(middle.year, middle.month, middle.day), "2024-12-24");
}

TEST_F(CalendarPageTest, ALiveReleaseTurnsItsRowPublished)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    const int id = calendar->filteredDataOfDay(kToday).front()->dataId;
    // The live item comes as a list of texts by position; position 10 holds the id that ties it to
    // the release.
    std::vector<std::string> fields(16);
    fields[2] = "Retail sales";
    fields[3] = "1.0";
    fields[4] = "1.2";
    fields[5] = "1.4";
    fields[6] = "2";
    fields[10] = std::to_string(id);
    fields[12] = "1";
    page->updateDataItemFromNews(fields);
    EXPECT_EQ(calendar->findDataItem(id)->result, 1);
    ScrollViewItem* row = rowOf(page, id);
    ASSERT_NE(row, nullptr);
    // Tag 105 is the place of the status mark on a published release, and of the reminder button
    // on one that is not yet out.
    engine::Node* mark = row->getChildByTag(105);
    ASSERT_NE(mark, nullptr);
    auto* caption = dynamic_cast<LangLabelTTF*>(mark->getChildByTag(1));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), LanguageDataBase::getText("riliLPub"));
}

// The day's releases asked for again while the events tab is shown replace
// the records the hidden release list points into; a later update of the
// rows' status (the status popup closing) must read the new records.
TEST_F(CalendarPageTest, AReplyForTheDayOfAHiddenReleaseListIsWhatItReadsAfter)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    calendar->clearEventThrottle(kToday);
    page->getTab(1)->performClick();
    ASSERT_EQ(calendar->page, 1);
    ASSERT_TRUE(framesUntil([&] { return !page->isBusy(); }));
    const size_t asked = sent("data");
    const CalendarDataItem* before = calendar->filteredDataOfDay(kToday).front();
    // The id is copied while the record still stands; after the reply the old pointer is only
    // compared, never read.
    const int id = before->dataId;
    ASSERT_TRUE(CalendarNet::getInstance()->requestData(2025, 1, 10, true, false));
    // A request that reached the peer is not enough: the record must be found at a new address,
    // which shows that the reply has been taken in.
    ASSERT_TRUE(framesUntil([&] { return sent("data") > asked && calendar->findDataItem(id) != before; }));
    ASSERT_TRUE(framesUntil([&] { return !page->isBusy(); }));

    // Published with a neutral effect in the new records only.
    calendar->findDataItem(id)->result = 3;
    postCustomEventToAllViews("calendar_data_update");
    ScrollViewItem* row = rowOf(page, id);
    ASSERT_NE(row, nullptr);
    engine::Node* badge = row->getChildByTag(CalendarDateScrollView::kBadgeTag);
    ASSERT_NE(badge, nullptr);
    std::vector<std::string> words;
    for (engine::Node* child : badge->getChildren())
        if (auto* word = dynamic_cast<LangLabelTTF*>(child))
            words.push_back(word->getString());
    EXPECT_EQ(words, std::vector<std::string>{LanguageDataBase::getText("riliYinXiangX")});
}

TEST_F(CalendarPageTest, TheTimeZoneRefreshRedrawsTheReleaseTimes)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    const int id = calendar->filteredDataOfDay(kToday).front()->dataId;
    // The row is searched for on each call, because the refresh may put new rows in place of the
    // old.
    auto timeOf = [&] {
        ScrollViewItem* row = rowOf(page, id);
        return row != nullptr ? text(row, 103) : std::string("<none>");
    };
    const std::string before = timeOf();
    ASSERT_EQ(before.size(), 5u);
    selectTimeZone(zoneOfHours(1));
    WorldScene::getInstance()->getCalendarPanel()->refresh();
    // The hour wraps at midnight and keeps two digits: 21:15 becomes 22:15, and 23:15 becomes
    // 00:15.
    const int hour = (std::stoi(before.substr(0, 2)) + 1) % 24;
    EXPECT_EQ(timeOf(), (hour < 10 ? "0" : "") + std::to_string(hour) + before.substr(2));
}

TEST_F(CalendarPageTest, AReminderIsStoredOnTheExchangeClockAndShownInTheDisplayZone)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    CalendarDataItem* item = nullptr;
    // The release must be unpublished, with result 0, and have a row on view, since the reminder
    // button is reached through that row. The last match is taken.
    for (CalendarDataItem* candidate : calendar->filteredDataOfDay(kToday))
        if (candidate->result == 0 && rowOf(page, candidate->dataId) != nullptr)
            item = candidate;
    ASSERT_NE(item, nullptr);
    const int id = item->dataId;
    const struct {
        int hours;
        const char* shown;
    } zones[] = {{0, "21:15"}, {1, "22:15"}};
    for (const auto& zone : zones) {
        selectTimeZone(zoneOfHours(zone.hours));
        // The row's reminder button opens the picker in the main scene.
        ScrollViewItem* row = rowOf(page, id);
        ASSERT_NE(row, nullptr);
        page->btnSetWarringCallback(row->getChildByTag(105));
        auto* picker =
            dynamic_cast<SelectWarringTimePanel*>(WorldScene::getInstance()->getChildByTag(CalendarView::kReminderTag));
        ASSERT_NE(picker, nullptr);
        // 28800 s are the 8 hours by which the exchange's clock is ahead of the release's own
        // time.
        EXPECT_EQ(picker->getItemTime(), int64_t(item->iPubTime) + 28800);
        // 1736515800 is 13:30 UTC, 21:30 on the exchange's clock, and button 3 means 15 minutes
        // ahead. The stored time is 1736515800 + 28800 - 900 = 1736543700, which reads 21:15 and
        // is the same in both zones; only the row's text moves to 22:15.
        picker->open(id, 1736515800, "Retail sales");
        picker->getButtons().at(3)->performClick();
        EXPECT_EQ(FavoritesData::getInstance()->getReminders().all().at(uint32_t(id)).time, 1736543700u);
        row = rowOf(page, id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(named(row->getChildByTag(105), "clockTime"),
                  std::string(zone.shown) + " " + LanguageDataBase::getText("warnningTime"))
            << zone.hours;
        // The picker leaves the scene only after the updates; otherwise the next round's search by
        // tag could find the old one.
        scheduler()->update(0);
        scheduler()->update(0);
        EXPECT_EQ(WorldScene::getInstance()->getChildByTag(CalendarView::kReminderTag), nullptr);
    }

    // The first choice removes it and redraws the row.
    SelectWarringTimePanel* picker = SelectWarringTimePanel::create();
    ASSERT_NE(picker, nullptr);
    WorldScene::getInstance()->addChild(picker);
    picker->open(id, 1736515800, "Retail sales");
    picker->getButtons().at(0)->performClick();
    EXPECT_FALSE(FavoritesData::getInstance()->getReminders().has(uint32_t(id)));
    EXPECT_EQ(named(rowOf(page, id)->getChildByTag(105), "clockTime"), LanguageDataBase::getText("warnningTime7"));
    // An id that is neither a release nor an event is only stored.
    picker = SelectWarringTimePanel::create();
    WorldScene::getInstance()->addChild(picker);
    // No row belongs to this id, so there is nothing to redraw; the fixture removes the reminder
    // when the test ends.
    picker->open(999999, 1736515800, "none");
    picker->getButtons().at(1)->performClick();
    EXPECT_TRUE(FavoritesData::getInstance()->getReminders().has(999999u));
}
