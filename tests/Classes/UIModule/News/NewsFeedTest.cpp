#include "NewsFixture.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/scene/Label.h"
#include "support/TestApplication.h"

#include <rapidjson/document.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A live item of one action.
std::string liveItem(const std::string& id, int action, const std::string& channels, const std::string& content,
                     int important = 0)
{
    return R"({"id": ")" + id + R"(", "time": "2025-01-10 07:39:00", "type": 0, "important": )" +
           std::to_string(important) + R"(, "channel": )" + channels + R"(, "action": )" + std::to_string(action) +
           R"(, "data": {"content": ")" + content + R"("}})";
}

std::string release(const std::string& id, int action, int dataId, const std::string& actual)
{
    return R"({"id": ")" + id + R"(", "time": "2025-01-10 07:30:00", "type": 1, "important": 1, "channel": [1, 5],
               "action": )" +
           std::to_string(action) + R"(, "data": {"data_id": )" + std::to_string(dataId) +
           R"(, "indicator_id": 77, "name": "GDP", "time_period": "Q4", "country": "Japan", "unit": "%",
               "previous": "0.9", "consensus": "", "actual": )" +
           actual + R"(, "affect": 1, "star": 4}})";
}

std::string contentOf(ScrollViewItem* row)
{
    auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(NewsScrollView::kContentTag));
    return label != nullptr ? label->getString() : std::string();
}

std::string labelNamed(ScrollViewItem* row, const char* name)
{
    auto* label = dynamic_cast<engine::Label*>(row->getChildByName(name));
    return label != nullptr ? label->getString() : std::string();
}

int zoneOfHours(int hours)
{
    for (int index = 0; index < kTimeZoneCount; ++index)
        if (getTimeZoneHours(index) == hours)
            return index;
    return -1;
}

}  // namespace

TEST_F(NewsTest, AReleaseBecomesItsSixteenTexts)
{
    const struct {
        const char* data;
        std::vector<std::string> fields;
    } cases[] = {
        // Consensus empty: the actual goes against the previous; affect 1
        // turns the effect round.
        {R"({"data_id": 3001, "indicator_id": 77, "name": "GDP", "time_period": "Q4", "country": "Japan",
             "unit": "%", "previous": "0.9", "consensus": "", "actual": 1.2, "affect": 1, "star": 4})",
         {"1", "1", "JapanQ4GDP", "0.9%", "--", "1.2%", "4", "Bearish", "2025-01-10 07:30:00", "Japan", "3001", "77",
          "2", "--", "--", "--"}},
        // Another unit goes into the title; two decimals when the second counts.
        {R"({"data_id": 12, "indicator_id": 5, "name": "Payrolls", "time_period": "Dec", "country": "United States",
             "unit": "K", "previous": "227", "consensus": "200", "actual": 256.25, "affect": 0, "star": 5})",
         {"1", "1", "United StatesDecPayrolls(K)", "227", "200", "256.25", "5", "Bullish", "2025-01-10 07:30:00",
          "United States", "12", "5", "1", "--", "--", "--"}},
        // An actual sent as text; equal to the consensus at four decimals.
        {R"({"data_id": 7, "indicator_id": 1, "name": "CPI", "time_period": "", "country": "China", "unit": "",
             "previous": "0.3", "consensus": "0.20001", "actual": "0.2", "affect": 0, "star": 2})",
         {"1", "1", "ChinaCPI", "0.3", "0.20001", "0.2", "2", "Neutral", "2025-01-10 07:30:00", "China", "7", "1",
          "3", "--", "--", "--"}},
        // Values whose hundredths leave the int range, and texts that read as
        // no finite number, show as missing; the latter compare as equal.
        {R"({"data_id": 8, "indicator_id": 2, "country": "US", "name": "M2", "previous": "1", "consensus": "",
             "actual": 21474836.48, "star": 1})",
         {"1", "1", "USM2", "1", "--", "--", "1", "Bullish", "2025-01-10 07:30:00", "US", "8", "2", "1", "--", "--",
          "--"}},
        {R"({"data_id": 9, "indicator_id": 2, "country": "US", "name": "M2", "consensus": "1", "actual": -3e9})",
         {"1", "1", "USM2", "", "1", "--", "0", "Bearish", "2025-01-10 07:30:00", "US", "9", "2", "2", "--", "--",
          "--"}},
        {R"({"data_id": 10, "indicator_id": 2, "country": "US", "name": "M2", "consensus": "1", "actual": "nan"})",
         {"1", "1", "USM2", "", "1", "--", "0", "Neutral", "2025-01-10 07:30:00", "US", "10", "2", "3", "--", "--",
          "--"}},
        {R"({"data_id": 11, "indicator_id": 2, "country": "US", "name": "M2", "consensus": "1", "actual": "-inf"})",
         {"1", "1", "USM2", "", "1", "--", "0", "Neutral", "2025-01-10 07:30:00", "US", "11", "2", "3", "--", "--",
          "--"}},
        {R"({"data_id": 12, "indicator_id": 2, "country": "US", "name": "M2", "actual": 21474836.47})",
         {"1", "1", "USM2", "", "--", "21474836.47", "0", "Neutral", "2025-01-10 07:30:00", "US", "12", "2", "3",
          "--", "--", "--"}},
    };
    for (const auto& entry : cases) {
        std::vector<std::string> fields;
        NewsPanel::makeDataFields(parse(entry.data), 1, 1, "2025-01-10 07:30:00", "r1", fields);
        EXPECT_EQ(fields, entry.fields) << entry.data;
    }
}

// Only web addresses are taken, protocol-relative ones as http; the link
// counts only around the picture.
TEST_F(NewsTest, PicturesAndLinksAreWebAddressesOnly)
{
    const struct {
        const char* content;
        const char* image;
        const char* link;
    } cases[] = {
        {R"(<p><a href="https://x.example/a"><img src="//p.example/i.png"></a></p>)", "http://p.example/i.png",
         "https://x.example/a"},
        {R"(<img src=" https://p.example/i.png ">)", "https://p.example/i.png", ""},
        {R"(<img src="https://p.example/i.png"><a href="https://x.example/a">after</a>)", "https://p.example/i.png",
         ""},
        {R"x(<img src="javascript:alert('http:')">)x", "", ""},
        {R"(<a href="file:///etc/passwd?https:"><img src="p.example/i.png"></a>)", "", ""},
        {R"(<a href="ftp://x.example/a"><img src="https://p.example/i.png"></a>)", "https://p.example/i.png", ""},
        {R"(<img src="https://p.example/i.png)", "", ""},
        {"no picture", "", ""},
    };
    for (const auto& entry : cases) {
        std::string image = "stale", link = "stale";
        NewsPanel::parseImgContent(entry.content, image, link);
        EXPECT_EQ(image, entry.image) << entry.content;
        EXPECT_EQ(link, entry.link) << entry.content;
    }
}

// Times are the exchange's wall clock; the labels show the display zone
// and follow a change of it, the rows' times staying.
TEST_F(NewsTest, TimeLabelsFollowTheDisplayZone)
{
    EXPECT_EQ(NewsPanel::parseNewsTime("2025-01-10 21:30:00"), 1736515800);
    NewsPanel* panel = start();
    panel->recvNews(R"({"id": "t1", "time": "2025-01-10 21:30:00", "type": 0, "channel": [1], "action": 1,
                        "data": {"content": "late"}})");
    ScrollViewItem* row = panel->getNews("t1");
    ASSERT_NE(row, nullptr);
    auto* time = dynamic_cast<engine::Label*>(row->getChildByTag(NewsScrollView::kTimeTag));
    EXPECT_EQ(time->getString(), "21:30:00");
    const int tokyo = zoneOfHours(1);
    ASSERT_GE(tokyo, 0);
    selectTimeZone(tokyo);
    panel->refreshTimes();
    EXPECT_EQ(time->getString(), "22:30:00");
    EXPECT_EQ(row->getTag(), 1736515800);
}

TEST_F(NewsTest, LiveNewsIsAddedRewrittenAndRemoved)
{
    NewsPanel* panel = start();
    panel->recvNews(liveItem("a1", 1, "[1]", "<b>Gold</b> up<br/>now"));
    ScrollViewItem* row = panel->getNews("a1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemType(), NewsScrollView::kTextRow);
    EXPECT_EQ(contentOf(row), "Gold up\nnow");
    EXPECT_EQ(row->getText(), NewsNetManager::detailUrl("a1"));
    EXPECT_EQ(rows(panel).back(), row) << "live rows go on top";

    // Without a blank after "<img" a live item is plain news.
    panel->recvNews(liveItem("a2", 1, "[5]", "<img\\tsrc=\\\"https://p.example/i.png\\\">chart"));
    ASSERT_NE(panel->getNews("a2"), nullptr);
    EXPECT_EQ(panel->getNews("a2")->getItemType(), NewsScrollView::kTextRow);
    EXPECT_EQ(contentOf(panel->getNews("a2")), "chart");

    for (const char* channels : {"[2]", "[3]", "[2, 3]", "[]", "7"}) {
        panel->recvNews(liveItem(std::string("c") + channels, 1, channels, "elsewhere"));
        EXPECT_EQ(panel->getNews(std::string("c") + channels), nullptr) << channels;
    }
    panel->recvNews("{not json");
    EXPECT_EQ(rows(panel).size(), 3u);

    panel->recvNews(liveItem("a1", 1, "[1]", "again"));
    EXPECT_EQ(contentOf(row), "Gold up\nnow") << "a repeated id is refused";
    panel->recvNews(liveItem("a1", 2, "[1]", "Gold<br>higher", 1));
    EXPECT_EQ(contentOf(row), "Gold\nhigher");
    EXPECT_EQ(row->getUserValue(), 1);
    panel->recvNews(liveItem("zz", 2, "[1]", "nobody"));
    panel->recvNews(liveItem("a1", 3, "[1]", ""));
    EXPECT_EQ(panel->getNews("a1"), nullptr);
    EXPECT_EQ(rows(panel).size(), 2u);
    EXPECT_TRUE(panel->getNewsList()->isAtTop());
}

// A release shows its row and its notice, marks the symbol store and tells
// the calendar; a second one with the same data id is refused; updates and
// deletions find it by its item id.
TEST_F(NewsTest, LiveReleasesRaiseTheirNoticeOnce)
{
    NewsPanel* panel = start();
    takeTips();
    panel->recvNews(release("r1", 1, 3001, "1.2"));
    ScrollViewItem* row = panel->getNews("3001");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemType(), NewsScrollView::kDataRow);
    EXPECT_EQ(labelNamed(row, "news"), "JapanQ4GDP");
    EXPECT_EQ(labelNamed(row, "actual"), LanguageDataBase::getText("actual") + "1.2%");
    EXPECT_EQ(labelNamed(row, "labMoreLess"), "Bearish");
    const std::string notice = "JapanQ4GDP Released\n" + LanguageDataBase::getText("begin") + "0.9% " +
                               LanguageDataBase::getText("expect") + "--\n" + LanguageDataBase::getText("actual") +
                               "1.2%";
    EXPECT_EQ(takeTips(), std::vector<std::string>{notice + " 10"});
    EXPECT_EQ(StockData::getInstance()->getDataNews().size(), 1u);
    EXPECT_TRUE(logged(later.log, "calendar release 3001"));

    panel->recvNews(release("r2", 1, 3001, "1.5"));
    EXPECT_EQ(rows(panel).size(), 2u);
    EXPECT_TRUE(takeTips().empty());

    panel->recvNews(release("r1", 2, 3001, "0.5"));
    EXPECT_EQ(labelNamed(row, "actual"), LanguageDataBase::getText("actual") + "0.5%");
    EXPECT_EQ(labelNamed(row, "labMoreLess"), "Bullish");
    panel->recvNews(release("r1", 3, 3001, "0.5"));
    EXPECT_EQ(panel->getNews("3001"), nullptr);
    EXPECT_EQ(rows(panel).size(), 1u);
}

// The push is one text for every client: a release the calendar holds
// (asked for in the user's language) takes the calendar's title, in its row
// and in its notice.
TEST_F(NewsTest, AReleaseTheCalendarHoldsTakesTheCalendarsTitle)
{
    CalendarDataItem stored;
    stored.dataId = 3001;
    stored.title = "日本第4季度GDP";
    std::vector<CalendarDataItem> day{stored};
    CalendarData::getInstance()->setDataOfDay("2025-01-10", day);
    NewsPanel* panel = start();
    takeTips();
    panel->recvNews(release("r1", 1, 3001, "1.2"));
    ScrollViewItem* row = panel->getNews("3001");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelNamed(row, "news"), "日本第4季度GDP");
    const std::vector<std::string> tips = takeTips();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].rfind("日本第4季度GDP " + LanguageDataBase::getText("riliLPub") + "\n", 0), 0u) << tips[0];

    // One it does not hold keeps the push's own.
    panel->recvNews(release("r2", 1, 3002, "1.2"));
    ASSERT_NE(panel->getNews("3002"), nullptr);
    EXPECT_EQ(labelNamed(panel->getNews("3002"), "news"), "JapanQ4GDP");
}

// A release the calendar did not hold when it came reads in the language in
// force: its area through the language table at once after a switch, and
// the calendar's title once the calendar holds it; the captions of its
// values follow the switch too. A history row the same.
TEST_F(NewsTest, AReleaseRowFollowsTheLanguageAndTheCalendar)
{
    NewsPanel* panel = start();
    panel->recvNews(release("r1", 1, 3001, "1.2"));
    const std::string page = R"({"status": 200, "data": [)" + release("h1", 0, 3002, "0.7") + "]}";
    panel->addHistoryNews(parse(page));
    struct Step {
        const char* what;
        int language;      // -1: no switch
        const char* held;  // the calendar's title of both releases then, "" none
        const char* title;
        const char* previous;
    };
    const Step steps[] = {
        {"as pushed", -1, "", "JapanQ4GDP", "Previous:0.9%"},
        {"to Chinese", LanguageDataBase::kChinese, "", "日本Q4GDP", "前值:0.9%"},
        {"the calendar answers in Chinese", -1, "日本第4季度GDP", "日本第4季度GDP", "前值:0.9%"},
        {"to English, answered in English", LanguageDataBase::kEnglish, "Japan Q4 GDP", "Japan Q4 GDP",
         "Previous:0.9%"},
        {"the calendar forgets", -1, "", "JapanQ4GDP", "Previous:0.9%"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.language >= 0)
            changeLanguage(step.language);
        if (step.language < 0 || *step.held != 0) {
            CalendarData::getInstance()->clearDays();
            if (*step.held != 0) {
                std::vector<CalendarDataItem> day(2);
                day[0].dataId = 3001;
                day[1].dataId = 3002;
                day[0].title = day[1].title = step.held;
                CalendarData::getInstance()->setDataOfDay("2025-01-10", day);
            }
            postCustomEventToAllViews(CalendarNet::kReleasesStoredEvent);
        }
        for (const char* key : {"3001", "3002"}) {
            ScrollViewItem* row = panel->getNews(key);
            ASSERT_NE(row, nullptr) << key;
            EXPECT_EQ(labelNamed(row, "news"), step.title) << key;
            EXPECT_EQ(labelNamed(row, "begin"), step.previous) << key;
        }
    }
}

// In a page the same "<img" content is image news; items of other channels
// and repeated ids are left out there too.
TEST_F(NewsTest, HistoryItemsFollowTheirKind)
{
    NewsPanel* panel = start();
    const std::string picture = m_peer.webAddress("/news/pic/newsChart.png");
    const std::string page = R"({"status": 200, "data": [
        {"id": "h1", "time": "2025-01-10 07:30:00", "type": 0, "channel": [1],
         "data": {"content": "<img\tsrc=\")" + picture + R"(\">"}},
        {"id": "h2", "time": "2025-01-10 07:20:00", "type": 0, "channel": [2, 3], "data": {"content": "no"}},
        {"id": "h3", "time": "2025-01-10 07:10:00", "type": 0, "channel": [5], "data": {"content": "Gold???up"}},
        {"id": "h3", "time": "2025-01-10 07:05:00", "type": 0, "channel": [5], "data": {"content": "repeat"}}]})";
    const int32_t oldest = panel->addHistoryNews(parse(page));
    EXPECT_EQ(oldest, NewsPanel::parseNewsTime("2025-01-10 07:05:00")) << "the repeat still moves the bound";
    ASSERT_EQ(rows(panel).size(), 3u);
    EXPECT_EQ(panel->getNews("h1")->getItemType(), NewsScrollView::kImageRow);
    EXPECT_FALSE(panel->getNews("h1")->isClickable()) << "an image without a link opens nothing";
    EXPECT_EQ(panel->getNews("h2"), nullptr);
    EXPECT_EQ(contentOf(panel->getNews("h3")), "Gold up");
    EXPECT_EQ(panel->addHistoryNews(parse(R"({"status": 200, "data": {}})")), 0);
}

// The page keeps between 380 points and the window less 60 points wide.
TEST_F(NewsTest, TheWidthStaysWithinItsBounds)
{
    NewsPanel* panel = start();
    const float height = panel->getContentSize().height;
    for (const auto& [asked, kept] : {std::pair<float, float>{200, 380}, {500, 500}, {1000, 740}}) {
        panel->setPanelSize(asked, height);
        EXPECT_EQ(panel->getContentSize().width, kept) << asked;
        EXPECT_EQ(panel->getNewsList()->getViewSize().width, kept) << asked;
    }
    panel->onDockResized();
    EXPECT_EQ(SettingData::getInstance()->newsPanelWidth.get(), 740);
}

// The chart tooltip lists marked releases with the news list's rows: the
// mark's time in the display zone, its title, its effect (turned round for
// a symbol whose marks invert it).
TEST_F(NewsTest, TheChartTooltipTakesItsReleaseRowsFromTheList)
{
    NewsPanel::install();
    ASSERT_NE(WidgetNeighbours::newsRows(), nullptr);
    MyScrollView* list = MyScrollView::create(engine::Size(320, 300), 45);
    DataNewsItem mark;
    mark.time = 1736515800;
    mark.title = "JapanQ4GDP";
    mark.text = "0.9%  --  1.2%";
    mark.kind = "Bullish";
    mark.star = 4;
    mark.extra = "Japan";
    for (const auto& [style, effect] : {std::pair<int, const char*>{1, "Bullish"}, {2, "Bearish"}}) {
        ScrollViewItem* row = WidgetNeighbours::newsRows()->createNewsItem(list, mark, style);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> texts;
        for (engine::Node* child : row->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                texts.push_back(label->getString());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "2025/01/10 21:30:00"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "JapanQ4GDP"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), effect), texts.end()) << style;
        EXPECT_NE(row->getChildByName("flag"), nullptr);
    }
}

// An image row with a link opens it in the browser a moment after its click
// and reports the item; one without a link cannot be clicked.
TEST_F(NewsTest, AnImageRowOpensItsLink)
{
    RecordingApplication application;
    NewsPanel* panel = start();
    WorldScene::getInstance()->switchLeftPanel(WorldScene::kNews, false);
    const std::string picture = m_peer.webAddress("/news/pic/newsChart.png");
    panel->recvNews(R"({"id": "i1", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1], "action": 1,
                        "data": {"content": "<a href=\"https://news.example/i1\"><img src=\")" +
                    picture + R"(\"></a>"}})");
    ScrollViewItem* row = panel->getNews("i1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemType(), NewsScrollView::kImageRow);
    ASSERT_TRUE(row->performClick());
    scheduler()->update(0);
    scheduler()->update(0.02f);
    EXPECT_EQ(application.urls, std::vector<std::string>{"https://news.example/i1"});
}
