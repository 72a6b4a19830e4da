/*
 * Checks the calendar's lists of releases, events and holidays, the row recycling beneath them,
 * and the flags and stars used in rows. Most tests put records into the CalendarData store under
 * the fixture's day, create a list, place it in the scene with show() and call resize or reload,
 * which fills the rows from the store; they then read labels and buttons back by tag or name.
 * PlainList stands in for a real list where the recycling alone matters. A row's user value is the
 * index of its record, which the scrolling tests use to see what is in view.
 */
#include "CalendarListFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/Calendar/CalendarDateScrollView.h"
#include "Classes/UIModule/Calendar/CalendarEventScrollView.h"
#include "Classes/UIModule/Calendar/CalendarHolidayScrollView.h"
#include "Classes/UIModule/Calendar/CalendarRowParts.h"
#include "Classes/UIModule/Calendar/StarShowPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "support/ScaleAndLanguage.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <ctime>

using engine::Size;
using engine::Vec2;

namespace {

// Formats the instant as UTC, so the caller adds the zone offset first. For 1736474400 + 3600,
// which is 03:00 UTC, an offset of eight hours gives "11:00".
std::string clockOf(int64_t instant)
{
    const time_t value = time_t(instant);
    tm fields{};
    gmtime_r(&value, &fields);
    char text[16];
    strftime(text, sizeof(text), "%H:%M", &fields);
    return text;
}

// The texts of the labels anywhere under the node.
void collectTexts(engine::Node* node, std::vector<std::string>& out)
{
    // The node itself counts as well as its children, and visibility is not looked at, so the text
    // of a hidden label is collected too.
    if (auto* label = dynamic_cast<engine::Label*>(node))
        out.push_back(label->getString());
    for (engine::Node* child : node->getChildren())
        collectTexts(child, out);
}
bool shows(engine::Node* node, const std::string& text)
{
    // A null node gives false, so the result of getChildByTag can be passed in unchecked. The text
    // has to equal a whole label; a part of one does not count.
    std::vector<std::string> texts;
    if (node != nullptr)
        collectTexts(node, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A release due one hour after the fixture's morning. An empty actual value means it is not out
// yet, since hasActual follows from it; result is set apart from it and must be chosen to match.
CalendarDataItem releaseOf(int id, int result, const std::string& actual = "")
{
    CalendarDataItem item;
    item.dataId = id;
    item.result = result;
    item.area = item.areaFilter = "United States";
    // The title carries area, month and name run together, and the id at the end keeps the titles
    // distinct.
    item.title = "United StatesDecCPI " + std::to_string(id);
    item.unit = "%";
    item.previous = "3.1";
    item.consensus = "3.2";
    item.actual = actual;
    item.hasActual = !actual.empty();
    item.star = 3;
    item.iPubTime = int(1736474400 + 3600);
    return item;
}

}  // namespace

// Only what fits into the view and two more rows are kept.
TEST_F(CalendarListTest, ThePoolHoldsTheRowsThatFitAndTwoMore)
{
    const struct {
        float height;
        unsigned row;
        int gap;
        int count;
        // The pool is the whole rows that fit plus two, but not more than the records: 450 / (60 +
        // 5) gives 6, so 8 rows; 500 / 100 gives 5, so 7 rows; with 3 records there are 3 rows,
        // and with none there are none.
        int pool;
    } cases[] = {{450, 60, 5, 100, 8}, {500, 100, 0, 100, 7}, {450, 60, 5, 3, 3}, {450, 60, 5, 0, 0}};
    for (const auto& entry : cases) {
        PlainList* list = show(PlainList::create(Size(300, entry.height), entry.row, entry.count));
        list->setItemGap(entry.gap);
        list->reloadRows(false);
        EXPECT_EQ(list->getPoolSize(), entry.pool) << entry.height << " " << entry.count;
        EXPECT_EQ(int(list->getItems().size()), entry.pool);
        const Size content = list->getContainer()->getContentSize();
        // The content is as high as all records with their gaps, but at least as high as the view:
        // 100 * 65 = 6500 in the first case, while 3 * 65 = 195 is raised to 450.
        EXPECT_FLOAT_EQ(content.height, std::max(entry.height, float(entry.count * int(entry.row + entry.gap))));
        EXPECT_FLOAT_EQ(content.width, 300);
        list->removeFromParent();
    }
}

// Wheel turns (towards the user: down the list) carry the view down all 100 records and back: the same rows
// show the records of the view every time.
TEST_F(CalendarListTest, WheelTurnsRecycleTheRowsOverEveryRecord)
{
    PlainList* list = show(PlainList::create(Size(300, 200), 20, 100));
    list->setMouseEnabled(true);
    list->reloadRows(false);
    // 200 / 20 gives ten rows in the view, and two more make 12.
    ASSERT_EQ(list->getItems().size(), 12u);
    const auto check = [&] {
        const std::vector<int> shown = indexes(list);
        for (size_t i = 0; i < shown.size(); ++i) {
            // Rows must stand in record order without a hole. A row moved to the wrong end of the
            // list or bound to a wrong index breaks this or the text check below it.
            EXPECT_EQ(shown[i], shown[0] + int(i));
            EXPECT_EQ(list->getItems()[i]->getText(), "r" + std::to_string(shown[i]));
        }
        // The rows cover the view.
        const float bottom = list->getContainer()->getPositionY();
        ScrollViewItem* first = list->getItems().front();
        ScrollViewItem* last = list->getItems().back();
        // A row's position is the middle of its height, so 10, half of 20, leads to its edge. The
        // first row must reach the view's top at 200 and the last its bottom at 0, with half a
        // point allowed for rounding.
        EXPECT_GE(bottom + first->getPositionY() + 10, 200 - 0.5f);
        EXPECT_LE(bottom + last->getPositionY() - 10, 0.5f);
    };
    // The middle of the view in window coordinates, so that the wheel turns land on the list.
    const engine::Vec2 inside(kLeft + 150, kBottom + 100);
    // The limit of 200 turns ends the loop if the list stops moving; the check after the loop then
    // reports it.
    for (int turn = 0; turn < 200 && list->getItems().back()->getUserValue() < 99; ++turn) {
        scroll(inside.x, inside.y, 3);
        advance(0.1f);
        check();
    }
    EXPECT_EQ(list->getItems().back()->getUserValue(), 99);
    // Turns of 2 on the way back, against 3 on the way down, make the view stop at other offsets
    // than before.
    for (int turn = 0; turn < 200 && list->getItems().front()->getUserValue() > 0; ++turn) {
        scroll(inside.x, inside.y, -2);
        advance(0.1f);
        check();
    }
    EXPECT_EQ(list->getItems().front()->getUserValue(), 0);
    // No row was created after the first fill; the whole way there and back was covered by binding
    // the same twelve again.
    EXPECT_EQ(list->made, 12);

    // A jump to the end and back binds the pool where the view lands.
    list->setContentOffset(Vec2(0, list->maxContainerOffset().y), false);
    check();
    EXPECT_EQ(list->getItems().back()->getUserValue(), 99);
    // The smallest offset shows the top of the list, and 20 * 40 moves the view 40 rows down, to
    // records 40 to 49. The two spare rows may lie on either side, so the checks below only ask
    // that the pool covers this range.
    list->setContentOffset(Vec2(0, list->minContainerOffset().y + 20 * 40), false);
    check();
    EXPECT_LE(list->getItems().front()->getUserValue(), 40);
    EXPECT_GE(list->getItems().back()->getUserValue(), 49);
    EXPECT_EQ(list->made, 12);
}

// With true the reload keeps the row count it knew: 50 records are there, yet the pool stays at 5
// and the content at the view's 200. The reload with false counts again and gives 12 rows and 50 *
// 20 = 1000. After records are added or removed, the full reload is therefore the one to call.
TEST_F(CalendarListTest, AReloadThatKeepsTheSizeUsesTheCountOfTheLastFullOne)
{
    PlainList* list = show(PlainList::create(Size(300, 200), 20, 5));
    list->reloadRows(false);
    list->count = 50;
    list->reloadRows(true);
    EXPECT_EQ(list->getPoolSize(), 5);
    EXPECT_FLOAT_EQ(list->getContainer()->getContentSize().height, 200);
    list->reloadRows(false);
    EXPECT_EQ(list->getPoolSize(), 12);
    EXPECT_FLOAT_EQ(list->getContainer()->getContentSize().height, 1000);
}

TEST_F(CalendarListTest, TheTitleTakesWhatTheRowLeaves)
{
    CalendarDateScrollView* list = show(CalendarDateScrollView::create(Size(600, 400), 60));
    const struct {
        float width;
        float text;
    } cases[] = {{610, 490}, {611, 391}, {750, 530}, {751, 386}, {800, 435}};
    for (const auto& entry : cases) {
        list->setItemSize(Size(entry.width, 100));
        EXPECT_FLOAT_EQ(list->textWidth(), entry.text) << entry.width;
    }
}

TEST_F(CalendarListTest, AOneCharacterUnitFollowsTheValue)
{
    // The unit is added if it is one character long and the value does not carry it already, so
    // "3.5%" gets no second sign and "bn" is left out. A value that is missing or empty gives "--"
    // without a unit.
    const struct {
        bool has;
        const char* value;
        const char* unit;
        const char* text;
    } cases[] = {{true, "3.5", "%", "3.5%"}, {true, "3.5%", "%", "3.5%"}, {true, "120", "K", "120K"},
                 {true, "120", "bn", "120"}, {true, "120", "", "120"},    {false, "3.5", "%", "--"},
                 {true, "", "%", "--"}};
    for (const auto& entry : cases)
        EXPECT_EQ(CalendarDateScrollView::valueText(entry.has, entry.value, entry.unit), entry.text) << entry.value;
}

// Not out yet: "--", the reminder button and the "not released" badge; once
// the news flash brings the value, the row shows it, the "released" mark and
// whether it is good news for the chosen direction.
TEST_F(CalendarListTest, AReleaseRowFollowsItsValueFromTheNewsFlash)
{
    // The first release is still to come; the second has come in at 3.0, below its consensus of
    // 3.2.
    std::vector<CalendarDataItem> day = {releaseOf(4711, 0), releaseOf(4712, 2, "3.0")};
    calendar->setDataOfDay(kToday, day);
    CalendarDateScrollView* list = show(CalendarDateScrollView::create(Size(600, 400), 60));
    list->resize(600, 400);
    ASSERT_EQ(list->getItems().size(), 2u);
    ScrollViewItem* row = list->getItems()[0];
    // The tag of a row is the id of its release, whereas its user value is the place in the list.
    EXPECT_EQ(row->getTag(), 4711);
    EXPECT_EQ(text(row, CalendarDateScrollView::kActualTag), "--");
    EXPECT_EQ(text(row, CalendarDateScrollView::kPreviousTag), "3.1%");
    // The expected time goes through the zone offset in use, so the check does not depend on which
    // zone is set.
    EXPECT_EQ(text(row, CalendarRowParts::kTimeTag), clockOf(1736474400 + 3600 + getTimeZoneOffset()));
    auto* reminder = dynamic_cast<PanelButton*>(row->getChildByTag(CalendarDateScrollView::kReminderTag));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(named(reminder, "clockTime"), LanguageDataBase::getText("warnningTime7"));
    EXPECT_TRUE(shows(row->getChildByTag(CalendarDateScrollView::kBadgeTag), LanguageDataBase::getText("riliLUnPub")));
    // Below the consensus, and the user's direction is the first list's.
    ScrollViewItem* published = list->getItems()[1];
    EXPECT_TRUE(shows(published->getChildByTag(CalendarDateScrollView::kReminderTag),
                      LanguageDataBase::getText("riliLPub")));
    EXPECT_TRUE(shows(published->getChildByTag(CalendarDateScrollView::kBadgeTag),
                      LanguageDataBase::getText("riliLiKong")));

    int pressed = 0;
    list->setSecondRowCallback([&](engine::Node* sender) {
        // The callback gets the button alone and learns from its user value which release was
        // meant.
        EXPECT_EQ(static_cast<PanelButton*>(sender)->getUserValue(), 4711);
        ++pressed;
    });
    list->reload();
    // Fetched again after the reload, because the button known from before need not be the one the
    // row has now.
    reminder = dynamic_cast<PanelButton*>(list->getItems()[0]->getChildByTag(CalendarDateScrollView::kReminderTag));
    ASSERT_NE(reminder, nullptr);
    reminder->performClick();
    EXPECT_EQ(pressed, 1);

    // The message is a list of texts read by position. Index 10 picks the release by its id, index
    // 5 brings the value and index 12 the result that decides between good and bad news.
    std::vector<std::string> fields(13);
    fields[2] = "United StatesDecCPI";
    fields[3] = "3.1";
    fields[4] = "3.2";
    fields[5] = "3.4";
    fields[6] = "3";
    fields[9] = "United States";
    fields[10] = "4711";
    fields[12] = "1";
    list->updateDataItemFromNews(fields);
    row = list->getItems()[0];
    // The message holds no percent sign; the unit comes from the record already in the store.
    EXPECT_EQ(text(row, CalendarDateScrollView::kActualTag), "3.4%");
    auto* actual = dynamic_cast<engine::Label*>(row->getChildByTag(CalendarDateScrollView::kActualTag));
    EXPECT_EQ(actual->getColor(), SkinDataBase::getCurColor(1));
    // The tag now belongs to a node that is not a button. The cast would give null for a missing
    // node too, so the next check makes sure that the mark is really there.
    EXPECT_EQ(dynamic_cast<PanelButton*>(row->getChildByTag(CalendarDateScrollView::kReminderTag)), nullptr);
    EXPECT_TRUE(shows(row->getChildByTag(CalendarDateScrollView::kReminderTag), LanguageDataBase::getText("riliLPub")));
    EXPECT_TRUE(shows(row->getChildByTag(CalendarDateScrollView::kBadgeTag), LanguageDataBase::getText("riliLiDuo")));

    // The other direction turns the same news bad.
    calendar->statusSelection.firstList = false;
    // The result of the release stays 1; the chosen direction alone turns the badge round. The row
    // is not fetched again, as the update changes the badge within it.
    calendar->statusSelection.ids = {2};
    list->updateDataStatusView();
    EXPECT_TRUE(shows(row->getChildByTag(CalendarDateScrollView::kBadgeTag), LanguageDataBase::getText("riliLiKong")));
    EXPECT_TRUE(shows(row->getChildByTag(CalendarDateScrollView::kBadgeTag),
                      LanguageDataBase::getText("rili_status_a_2")));

    // An id the store does not hold changes nothing.
    fields[10] = "99";
    // A value unlike the shown one, so that an update of the wrong row would be seen.
    fields[5] = "9.9";
    list->updateDataItemFromNews(fields);
    EXPECT_EQ(text(row, CalendarDateScrollView::kActualTag), "3.4%");
}

// Nothing in a release row stands on anything else (the flag, the time,
// the reminder or the released mark, the stars, the title, the badge, the
// values' line), at interface scales 1 and 2 in both languages, with the
// longer English texts; the time keeps clear of the flag's edge.
TEST_F(CalendarListTest, NothingInAReleaseRowStandsOnAnother)
{
    // Scale and language are global and the loop changes both, so this object is made before the
    // loop, while the former values still stand.
    ScaleAndLanguageRestore restore;
    // The order matters: the boxes below are gathered in this order, and the last check takes the
    // first as the flag and the second as the time.
    const int tags[] = {CalendarRowParts::kFlagTag,
                        CalendarRowParts::kTimeTag,
                        CalendarRowParts::kStarsTag,
                        CalendarRowParts::kTextTag,
                        CalendarDateScrollView::kReminderTag,
                        CalendarDateScrollView::kBadgeTag,
                        CalendarDateScrollView::kBeginTag,
                        CalendarDateScrollView::kPreviousTag,
                        CalendarDateScrollView::kExpectTag,
                        CalendarDateScrollView::kConsensusTag,
                        CalendarDateScrollView::kActualCaptionTag,
                        CalendarDateScrollView::kActualTag};
    const std::vector<int> statuses[] = {{}, {1, 2}};
    // Each pair of scale and language gets two rounds, one without a chosen status and one with
    // two: rounds 0 and 1 share the first pair, rounds 2 and 3 the second.
    for (size_t round = 0; round < 2 * std::size(kScalesAndLanguages); ++round) {
        const ScaleAndLanguage& c = kScalesAndLanguages[round / 2];
        const std::vector<int>& ids = statuses[round % 2];
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", language " << c.language << ", " << ids.size() << " statuses");
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.language);
        calendar->statusSelection.ids = ids;
        // The four releases have the results 0 to 3, so every row has another badge state. The
        // first one then gets a long title, long values and a reminder time, to fill its row as
        // far as possible.
        std::vector<CalendarDataItem> day = {releaseOf(4711, 0), releaseOf(4712, 2, "-1234.5"),
                                             releaseOf(4713, 3, "3.2"), releaseOf(4714, 1, "3.3")};
        day[0].title = "United KingdomNovUnemployment Rate(K) with a title long enough for a second line";
        day[0].previous = "-1234.5";
        day[0].consensus = "-1234.6";
        day[0].remindTime = "23:45";
        day[1].star = 1;
        calendar->setDataOfDay(kToday, day);
        const float s = c.scale;
        // View and rows grow with the scale, so the room in proportion to the texts stays the same
        // at scale 1 and 2.
        CalendarDateScrollView* list = show(CalendarDateScrollView::create(Size(380 * s, 600 * s), unsigned(100 * s)));
        list->setItemSize(Size(380 * s, 100 * s));
        list->resize(380 * s, 600 * s);
        ASSERT_EQ(list->getItems().size(), 4u);
        for (ScrollViewItem* row : list->getItems()) {
            // The badge's words within it and apart.
            engine::Node* badge = row->getChildByTag(CalendarDateScrollView::kBadgeTag);
            ASSERT_NE(badge, nullptr);
            // Bounding boxes are in the parent's coordinates, so a word lies within the badge if
            // it runs from 0 to the badge's width at most.
            std::vector<engine::Rect> words;
            for (engine::Node* child : badge->getChildren())
                if (dynamic_cast<engine::Label*>(child) != nullptr)
                    words.push_back(child->getBoundingBox());
            ASSERT_FALSE(words.empty());
            for (size_t i = 0; i < words.size(); ++i) {
                EXPECT_GE(words[i].origin.x, 0) << row->getTag() << " word " << i;
                EXPECT_LE(words[i].getMaxX(), badge->getContentSize().width) << row->getTag() << " word " << i;
                // Starting at i + 1 compares each pair once. The words stand side by side, so
                // their horizontal ranges alone have to be apart.
                for (size_t j = i + 1; j < words.size(); ++j)
                    EXPECT_TRUE(words[i].getMaxX() <= words[j].origin.x + 0.5f ||
                                words[j].getMaxX() <= words[i].origin.x + 0.5f)
                        << row->getTag() << " words " << i << " and " << j;
            }
            std::vector<std::pair<int, engine::Rect>> boxes;
            for (int tag : tags) {
                engine::Node* part = row->getChildByTag(tag);
                ASSERT_NE(part, nullptr) << tag;
                boxes.push_back({tag, part->getBoundingBox()});
            }
            for (size_t i = 0; i < boxes.size(); ++i) {
                const engine::Rect& a = boxes[i].second;
                // Just the left and right edges are held to the row here; half a point is allowed
                // for rounding on the right.
                EXPECT_TRUE(a.origin.x >= 0 && a.getMaxX() <= row->getContentSize().width + 0.5f)
                    << row->getTag() << ": " << boxes[i].first << " leaves the row";
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const engine::Rect& b = boxes[j].second;
                    // Two boxes are apart as soon as one axis separates them, so parts may share a
                    // column or a line but not both.
                    const bool apart = a.getMaxX() <= b.origin.x + 0.5f || b.getMaxX() <= a.origin.x + 0.5f ||
                                       a.getMaxY() <= b.origin.y + 0.5f || b.getMaxY() <= a.origin.y + 0.5f;
                    EXPECT_TRUE(apart) << row->getTag() << ": " << boxes[i].first << " on " << boxes[j].first;
                }
            }
            EXPECT_GE(boxes[1].second.origin.x, boxes[0].second.getMaxX() + 2 * s) << "the time on the flag";
        }
        // The next round shows a new list at the same place with another scale or language.
        list->removeFromParent();
    }
}

TEST_F(CalendarListTest, AnEmptyDayShowsItsPictureUnderTheViewsTop)
{
    CalendarDateScrollView* list = show(CalendarDateScrollView::create(Size(600, 400), 60));
    list->resize(600, 400);
    EXPECT_TRUE(list->getItems().empty());
    engine::Node* empty = list->getContainer()->getChildByTag(CalendarBaseScrollView::kEmptyStateTag);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    // Centred across the 600 wide view and 80 under its top at 400. The event list puts its
    // picture in the middle of the view instead.
    EXPECT_EQ(empty->getPosition(), Vec2(300, 320));
    EXPECT_EQ(named(empty, CalendarBaseScrollView::kEmptyCaptionName), LanguageDataBase::getText("rili_no_data"));

    std::vector<CalendarDataItem> day = {releaseOf(1, 0)};
    calendar->setDataOfDay(kToday, day);
    list->reload();
    // The same node is asked again after the reload: the picture is hidden once there are rows,
    // not removed.
    EXPECT_FALSE(empty->isVisible());
}

// Many releases of several heights: wheel turns to the last and back, and
// every row shows the release of its index.
TEST_F(CalendarListTest, ALongDayOfReleasesScrollsToItsEnd)
{
    std::vector<CalendarDataItem> day;
    for (int i = 0; i < 300; ++i) {
        CalendarDataItem item = releaseOf(1000 + i, 0);
        // Every seventh title is made long enough for a second line, so the rows differ in height
        // and a position cannot be found by multiplying an index by one row height.
        if (i % 7 == 0)
            item.title += " with a title long enough to take a second line in a row of this width";
        day.push_back(item);
    }
    calendar->setDataOfDay(kToday, day);
    CalendarDateScrollView* list = show(CalendarDateScrollView::create(Size(500, 400), 60));
    list->setMouseEnabled(true);
    list->resize(500, 400);
    // Kept to show that scrolling through all 300 releases leaves the number of rows as it was.
    const size_t pool = list->getItems().size();
    for (int turn = 0; turn < 2000 && list->getItems().back()->getUserValue() < 299; ++turn) {
        scroll(kLeft + 250, kBottom + 200, 3);
        advance(0.05f);
    }
    ASSERT_EQ(list->getItems().back()->getUserValue(), 299);
    EXPECT_EQ(list->getItems().size(), pool);
    for (ScrollViewItem* row : list->getItems())
        EXPECT_EQ(row->getTag(), 1000 + row->getUserValue());
    // Rows stand one under the other without overlapping.
    for (size_t i = 1; i < list->getItems().size(); ++i) {
        ScrollViewItem* upper = list->getItems()[i - 1];
        ScrollViewItem* lower = list->getItems()[i];
        // The position of these rows is their top edge, so the upper one's top less its height
        // must meet the top of the next.
        EXPECT_NEAR(upper->getPositionY() - upper->getContentSize().height, lower->getPositionY(), 0.5f);
    }
}

// A status word or a past time: no reminder; ahead: the bell and its text.
TEST_F(CalendarListTest, OnlyTimedEventsAheadOfferAReminder)
{
    // The server clock stands one second before 10:00, so 09:00 is past while 14:00 and 15:00 lie
    // ahead. An event time of 0 goes with a status word in place of a time. A null button text
    // means that no reminder may be there.
    const struct {
        const char* time;
        int eventTime;
        const char* remind;
        const char* button;
    } cases[] = {{"Tentative", 0, "", nullptr},
                 {" 09:00:00", int(kMorning - 3600), "", nullptr},
                 {" 14:00:00", int(kMorning + 4 * 3600), "", "warnningTime7"},
                 {" 15:00:00", int(kMorning + 5 * 3600), "14:50", "warnningTime"}};
    std::vector<CalendarEventItem> events;
    int id = 1;
    for (const auto& entry : cases) {
        CalendarEventItem event;
        event.id = id++;
        event.timeText = entry.time;
        event.eventTime = entry.eventTime;
        event.remindTime = entry.remind;
        event.area = "Japan";
        event.content = "Speech of the governor";
        events.push_back(event);
    }
    calendar->setEventsOfDay(kToday, events);
    CalendarEventScrollView* list = show(CalendarEventScrollView::create(Size(500, 400), 80));
    list->resize(500, 400);
    ASSERT_EQ(list->getItems().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ScrollViewItem* row = list->getItems()[i];
        // Null both when the row has no such child and when the child is something other than a
        // button.
        auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(CalendarEventScrollView::kReminderTag));
        if (cases[i].button == nullptr) {
            EXPECT_EQ(button, nullptr) << cases[i].time;
            continue;
        }
        ASSERT_NE(button, nullptr) << cases[i].time;
        // Without a reminder time the button shows the text of its key; with one it shows that
        // time before the caption, as "14:50" and the caption.
        const std::string expected = std::string(cases[i].remind).empty()
                                         ? LanguageDataBase::getText(cases[i].button)
                                         : std::string(cases[i].remind) + " " + LanguageDataBase::getText("warnningTime");
        EXPECT_EQ(named(button, "clockTime"), expected);
        // The user value is the event's id, and the ids were given out from 1 in list order.
        EXPECT_EQ(button->getUserValue(), int(i) + 1);
    }
    // Another zone: times move, the status word stays.
    list->refreshTimes();
    EXPECT_EQ(text(list->getItems()[0], CalendarRowParts::kTimeTag), "Tentative");
    // The shown time is worked out from eventTime: kMorning plus four hours is 06:00 UTC, which an
    // offset of eight hours turns into "14:00".
    EXPECT_EQ(text(list->getItems()[2], CalendarRowParts::kTimeTag),
              clockOf(int64_t(kMorning + 4 * 3600) + getTimeZoneOffset()));
}

TEST_F(CalendarListTest, EventRowsGrowWithTheirText)
{
    std::vector<CalendarEventItem> events(2);
    events[0].id = 1;
    events[0].content = "Short";
    events[1].id = 2;
    // 400 letters without a space, so the text has to be broken inside a word to stay within the
    // row.
    events[1].content = std::string(400, 'x') + " a text over several lines";
    calendar->setEventsOfDay(kToday, events);
    CalendarEventScrollView* list = show(CalendarEventScrollView::create(Size(400, 300), 80));
    list->resize(400, 300);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_GT(list->getItems()[1]->getContentSize().height, list->getItems()[0]->getContentSize().height + 20);

    calendar->clearDays();
    list->reload();
    engine::Node* empty = list->getContainer()->getChildByTag(CalendarBaseScrollView::kEmptyStateTag);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    // The middle of the 400 by 300 view.
    EXPECT_EQ(empty->getPosition(), Vec2(200, 150));
}

// The second holiday of a date goes without date, dot and top line; today's
// placeholder shows its caption alone.
TEST_F(CalendarListTest, HolidaysFormATimeLine)
{
    // Builds a record by hand, with the flags for a repeated date and for the placeholder set
    // directly, so the tests see what the list makes of them and not how they come about.
    const auto holiday = [](int id, const std::string& date, bool repeats, bool placeholder) {
        CalendarHolidayItem item;
        item.id = id;
        item.date = date;
        item.area = "Japan";
        item.heading = "Japan:New Year";
        item.note = "TSE closed";
        item.repeatsDate = repeats;
        item.isPlaceholder = placeholder;
        return item;
    };
    calendar->addHoliday("2025-01-01", holiday(1, "2025-01-01", false, false));
    calendar->addHoliday("2025-01-01", holiday(2, "2025-01-01", true, false));
    calendar->addHoliday(kToday, holiday(0, kToday, false, true));
    calendar->addHoliday("2025-01-20", holiday(3, "2025-01-20", false, false));
    CalendarHolidayScrollView* list = show(CalendarHolidayScrollView::create(Size(400, 150), 100));
    list->resize(400, 150);
    // By the rule of the other lists, 150 / 100 gives one row and two more make 3. Four rows show
    // that this list does not recycle, so a long list of holidays costs a row for each.
    ASSERT_EQ(list->getItems().size(), 4u) << "a row for every record";
    ScrollViewItem* first = list->getItems()[0];
    ScrollViewItem* second = list->getItems()[1];
    ScrollViewItem* today = list->getItems()[2];
    EXPECT_TRUE(first->getChildByName(CalendarHolidayScrollView::kDateName)->isVisible());
    EXPECT_TRUE(first->getChildByTag(CalendarHolidayScrollView::kDotTag)->isVisible());
    // Leaving out the date makes the second row 40 shorter.
    EXPECT_FLOAT_EQ(first->getContentSize().height - second->getContentSize().height, 40);
    EXPECT_FALSE(second->getChildByName(CalendarHolidayScrollView::kDateName)->isVisible());
    EXPECT_FALSE(second->getChildByTag(CalendarHolidayScrollView::kDotTag)->isVisible());
    EXPECT_FALSE(second->getChildByTag(CalendarRowParts::kSeparatorTag)->isVisible());
    // With no date above it, the flag moves up to 15 under the row's top.
    EXPECT_FLOAT_EQ(second->getChildByTag(CalendarRowParts::kFlagTag)->getPositionY(),
                    second->getContentSize().height - 15);
    EXPECT_TRUE(today->getChildByName(CalendarHolidayScrollView::kPlaceholderName)->isVisible());
    for (int tag : {CalendarHolidayScrollView::kDotTag, CalendarHolidayScrollView::kLineTag, CalendarRowParts::kFlagTag})
        EXPECT_FALSE(today->getChildByTag(tag)->isVisible()) << tag;
    EXPECT_FALSE(today->getChildByName(CalendarHolidayScrollView::kDateName)->isVisible());
    // New rows title in colour 3; rebuilt ones (skin change) in colour 5.
    auto* title = dynamic_cast<engine::Label*>(first->getChildByTag(CalendarHolidayScrollView::kTitleTag));
    // The label is kept over applySkin, so the second colour check shows that the skin change
    // reached this very label.
    EXPECT_EQ(title->getColor(), SkinDataBase::getCurColor(3));
    list->applySkin();
    EXPECT_EQ(title->getColor(), SkinDataBase::getCurColor(5));

    // Scrolling moves no row between records.
    list->setContentOffset(Vec2(0, 0), false);
    EXPECT_EQ(indexes(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CalendarListTest, FlagsAreFoundByTheAreaName)
{
    // A part of an area's name is enough: "Kingdom" finds the flag of the United Kingdom, and
    // "United", which fits several areas, gives a single fixed one. An unknown name, an empty one
    // and bytes that are not valid UTF-8 give the default picture.
    const struct {
        const char* name;
        const char* frame;
    } cases[] = {{"United States", "美国.png"},
                 {"Japan", "日本.png"},
                 {"United", "阿联酋.png"},
                 {"Kingdom", "英国.png"},
                 {"Atlantis", "rili_g_defualt.png"},
                 {"", "rili_g_defualt.png"},
                 {"\xff\xfe", "rili_g_defualt.png"}};
    CountryFlagTable* flags = CountryFlagTable::getInstance();
    for (const auto& entry : cases)
        EXPECT_EQ(flags->frameNameFor(entry.name), entry.frame) << entry.name;
    // The numbers run from 1 to kFlagCount inclusive. findFrame is asked here because frameNameFor
    // answers an unknown name with the default picture and would hide a gap in the table.
    for (int i = 1; i <= CountryFlagTable::kFlagCount; ++i) {
        const std::string name = LanguageDataBase::getTextByIndex("rili_g_" + std::to_string(i), 1);
        EXPECT_NE(flags->findFrame(name), nullptr) << name;
    }
    EXPECT_NE(flags->createFlagSprite("Atlantis"), nullptr) << "the default flag";
}

TEST_F(CalendarListTest, StarsFillTheirCountInFiveColumns)
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Kind 3 fills with star2.png, kinds 1 and 2 with star1.png. A count beyond the five columns
    // is cut, so 7 shows 5.
    const struct {
        int kind;
        int count;
        const char* filled;
        int shown;
    } cases[] = {{3, 3, "star2.png", 3}, {2, 2, "star1.png", 2}, {1, 0, "star1.png", 0}, {2, 7, "star1.png", 5}};
    for (const auto& entry : cases) {
        StarShowPanel* stars = StarShowPanel::create(Size(80, 30), entry.kind, entry.count);
        ASSERT_NE(stars, nullptr);
        ASSERT_EQ(stars->getChildrenCount(), 5u);
        for (int i = 0; i < 5; ++i) {
            auto* star = static_cast<engine::Sprite*>(stars->getChildren().at(size_t(i)));
            const char* frame = i < entry.shown ? entry.filled : "star0.png";
            EXPECT_TRUE(star->isFrameDisplayed(frames->getSpriteFrameByName(frame))) << i << " " << frame;
            // Each column is 16 wide with its star in the middle: 8, 24, 40, 56 and 72 across the
            // width of 80, at half the height of 30.
            EXPECT_EQ(star->getPosition(), Vec2(float(i * 16 + 8), 15));
        }
    }
}
