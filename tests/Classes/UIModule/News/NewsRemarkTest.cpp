/*
 * Checks how the remarks of a news item are read, laid out as buttons and acted on. The plain
 * tests call NewsRemark directly with parsed elements, note contents and button widths. The
 * fixture tests feed JSON to a news panel through recvNews, find the row by its item id and the
 * buttons by tag, then look at sizes, titles, usage events, opened addresses and visible notes.
 * Clicks go straight to performClick, past the event dispatcher. The event queue and the scene are
 * shared, so the click test empties the queue first and hides one note before opening the next.
 */
#include "NewsFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/News/NewsRemark.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/scene/Label.h"
#include "support/TestApplication.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

// The texts of every label under the node.
void collectTexts(engine::Node* node, std::vector<std::string>& texts)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child))
            texts.push_back(label->getString());
        collectTexts(child, texts);
    }
}

// The shown note dialogs under the node.
void collectNotes(engine::Node* node, std::vector<MessagePanel*>& notes)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* note = dynamic_cast<MessagePanel*>(child); note != nullptr && note->isVisible())
            notes.push_back(note);
        collectNotes(child, notes);
    }
}

}  // namespace

// The code and period of a "market" member come from its JSON text split at
// backslashes, whatever the member names; only a string holds backslashes.
TEST(NewsRemarkMarket, CodeAndPeriodComeFromTheDumpedText)
{
    // Cut at its backslashes, the first case's text gives seven pieces: the code stands in the
    // fourth and :3 in the seventh. A quoted period leaves just a quote and a colon in the
    // seventh, so the period is 0, as it is when the member is missing. An object or a bare string
    // has no backslashes, hence no code.
    const struct {
        const char* remark;
        const char* code;
        int period;
    } cases[] = {
        {R"({"market": "{\"code\":\"XAGUSD.GOODS\",\"period\":3}"})", "XAGUSD.GOODS", 3},
        {R"({"market": "{\"symbol\":\"EURUSD.FXCM\",\"k\":12}"})", "EURUSD.FXCM", 12},
        {R"({"market": "{\"code\":\"XAGUSD.GOODS\",\"period\":\"3\"}"})", "XAGUSD.GOODS", 0},
        {R"({"market": "{\"code\":\"XAGUSD.GOODS\"}"})", "XAGUSD.GOODS", 0},
        {R"({"market": {"code": "XAGUSD.GOODS", "period": 3}})", "", 0},
        {R"({"market": "XAGUSD.GOODS"})", "", 0},
        {R"({"title": "no market"})", "", 0},
    };
    for (const auto& test : cases) {
        // Adding 1 skips the case's opening brace, so its member follows the type in one object:
        // {"title": "no market"} becomes {"type": "market", "title": "no market"}.
        rapidjson::Document element = parse(std::string(R"({"type": "market", )") + (test.remark + 1));
        ASSERT_TRUE(element.IsObject()) << test.remark;
        const NewsRemark remark = NewsRemark::read(element);
        EXPECT_EQ(remark.code, test.code) << test.remark;
        EXPECT_EQ(remark.period, test.period) << test.remark;
    }
}

TEST(NewsRemarkNote, LineBreaksShowAndRunsOfFourBlanksVanish)
{
    // Blanks go in fours: eight leave none, five leave one and three stay as they are. Both
    // spellings of the line break become a newline, while the bold tags vanish and their text
    // stays.
    const std::pair<const char*, const char*> cases[] = {
        {"a<br/>b        c", "a\nbc"},
        {"a     b", "a b"},
        {"a   b", "a   b"},
        {"<b>x</b><br>y", "x\ny"},
    };
    for (const auto& [content, note] : cases)
        EXPECT_EQ(NewsRemark::noteText(content), note) << content;
}

// Two to a line from the row's bottom; the first column's width grows with
// its widest button and by 10 points at every new line.
TEST(NewsRemarkPlaces, ButtonsStandTwoToALine)
{
    int lines = 0;
    int columnWidth = 0;
    // One button of 100 with the second argument 2: the line adds 10 times 2, which gives 120.
    std::vector<engine::Vec2> places = NewsRemark::placeButtons({100}, 2, lines, columnWidth);
    EXPECT_EQ(columnWidth, 120);
    // Only the first column's buttons, 100 and 130, count: 100 + 20 is 120, then the larger of 120
    // and 130 plus 20 is 150. The 120 left in the variable by the call before must not carry over.
    // The second column starts at 60 + 150 = 210.
    places = NewsRemark::placeButtons({100, 70, 130, 90}, 2, lines, columnWidth);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(columnWidth, 150);
    EXPECT_EQ(places, (std::vector<engine::Vec2>{{60, 20}, {210, 20}, {60, 80}, {210, 80}}));
    // An odd count leaves the last line half filled. The column grows from 80 + 10 to 90, then to
    // 100, as 60 is narrower; the 120 in the second column has no effect.
    places = NewsRemark::placeButtons({80, 120, 60}, 1, lines, columnWidth);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(columnWidth, 100);
    EXPECT_EQ(places, (std::vector<engine::Vec2>{{30, 10}, {130, 10}, {30, 40}}));
}

class NewsRemarkTest : public NewsTest {
protected:
    static std::string item(const std::string& id, int action, const std::string& remarks)
    {
        // The remarks are pasted in as raw JSON, so the caller passes a whole array, "[]" for
        // none. The tests use action 1 for a new item and 2 for a rewrite of one already shown.
        return R"({"id": ")" + id + R"(", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1], "action": )" +
               std::to_string(action) + R"(, "data": {"content": "Gold firms"}, "remark": )" + remarks + "}";
    }

    static PanelButton* button(ScrollViewItem* row, int index)
    {
        return dynamic_cast<PanelButton*>(row->getChildByTag(NewsScrollView::kFirstRemarkTag + index));
    }

    static std::string title(PanelButton* button)
    {
        // The button must not be null; one without a title label gives an empty string.
        auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(NewsScrollView::kRemarkTitleTag));
        return label != nullptr ? label->getString() : std::string();
    }

    std::vector<SessionEvent> events() const
    {
        const auto& queued = SessionMgr::getInstance()->queuedEvents();
        // A copy, so a list taken earlier does not change with later clicks.
        return std::vector<SessionEvent>(queued.begin(), queued.end());
    }

    std::vector<MessagePanel*> notes() const
    {
        std::vector<MessagePanel*> found;
        // The search starts at the running scene because the dialog does not belong to the row.
        // Hidden dialogs are passed over.
        collectNotes(director->getRunningScene(), found);
        return found;
    }
};

// Each remark is a button under the text, in order, up to one for paying
// members; the row grows by the lines of buttons and its text rises.
TEST_F(NewsRemarkTest, ARowShowsItsRemarksUnderItsText)
{
    NewsPanel* panel = start();
    panel->recvNews(item("p1", 1, "[]"));
    // The same text without remarks gives the plain height against which the growth is measured.
    const float plainHeight = panel->getNews("p1")->getContentSize().height;
    panel->recvNews(item("r1", 1, R"([{"id": 1, "title": "One", "type": "link", "link": "https://a.example/1"},
        {"id": 2, "title": "Two", "type": "content", "content": "x"},
        {"id": 3, "title": "Three", "type": "poll"},
        {"id": 4, "title": "Paid", "type": "link", "vip_level": 1},
        {"id": 5, "title": "After", "type": "video"}])"));
    ScrollViewItem* row = panel->getNews("r1");
    ASSERT_NE(row, nullptr);
    // Three buttons at two to a line make two lines. The paid remark ends the count, so the one
    // after it is missing too.
    EXPECT_EQ(row->getValueA(), 2);
    EXPECT_EQ(row->getValueB(), 3);
    ASSERT_NE(button(row, 2), nullptr);
    EXPECT_EQ(button(row, 3), nullptr) << "a paying members' remark ends the buttons";
    EXPECT_EQ(title(button(row, 0)), "One");
    EXPECT_EQ(title(button(row, 2)), "Three");
    EXPECT_EQ(button(row, 0)->getPosition(), engine::Vec2(30, 10));
    EXPECT_EQ(button(row, 2)->getPosition(), engine::Vec2(30, 40));
    // The first column's width: its widest button and 10 points at each line.
    int column = int(button(row, 0)->getContentSize().width + 10);
    // The cast to int at each step follows the whole-number column width. With widths of 60 and 90
    // the column would be 70, then 100, and the second button would stand at 130.
    column = int(std::max(button(row, 2)->getContentSize().width, float(column)) + 10);
    EXPECT_EQ(button(row, 1)->getPosition(), engine::Vec2(float(30 + column), 10));
    // The first line starts 10 above the row's bottom and each of the two lines takes 30, 70 in
    // all.
    EXPECT_EQ(row->getContentSize().height, plainHeight + 70);
    auto* text = row->getChildByTag(NewsScrollView::kContentTag);
    const float plainY = panel->getNews("p1")->getChildByTag(NewsScrollView::kContentTag)->getPositionY();
    EXPECT_EQ(text->getPositionY(), plainY + 70) << "the text rises above the buttons";
}

// A live rewrite without remarks keeps the buttons; one with remarks
// replaces them, the old ones leaving a frame later.
TEST_F(NewsRemarkTest, ALiveRewriteReplacesTheButtonsOnlyWithNewRemarks)
{
    NewsPanel* panel = start();
    panel->recvNews(item("r1", 1, R"([{"id": 1, "title": "Old", "type": "link", "link": "https://a.example/1"},
        {"id": 2, "title": "Old two", "type": "poll"}])"));
    ScrollViewItem* row = panel->getNews("r1");
    PanelButton* old = button(row, 0);
    ASSERT_NE(old, nullptr);
    panel->recvNews(item("r1", 2, "[]"));
    // Comparing pointers shows that the button was kept and not rebuilt with the same title.
    EXPECT_EQ(button(row, 0), old);
    EXPECT_EQ(row->getValueB(), 2);
    panel->recvNews(R"({"id": "r1", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1], "action": 2,
                        "data": {"content": "Gold firms"}})");
    EXPECT_EQ(button(row, 0), old) << "no remark member keeps them too";

    // Held so that its parent can still be read after the row lets it go; the release at the end
    // pairs with this.
    old->retain();
    panel->recvNews(item("r1", 2, R"([{"id": 3, "title": "New", "type": "poll"}])"));
    // The old button is still a child of the row here, yet the tag must already lead to the new
    // one.
    ASSERT_NE(button(row, 0), nullptr);
    EXPECT_NE(button(row, 0), old);
    EXPECT_EQ(title(button(row, 0)), "New");
    EXPECT_EQ(button(row, 1), nullptr);
    EXPECT_EQ(row->getValueA(), 1);
    EXPECT_EQ(row->getValueB(), 1);
    EXPECT_EQ(old->getParent(), row) << "the old button stays for this frame";
    // The first update only starts the timer's clock; the second lets time pass, and the old
    // button leaves.
    scheduler()->update(0);
    scheduler()->update(0.02f);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
}

// The clicks by type: a usage event with the item and the remark id, then
// the browser, the note dialog or nothing.
TEST_F(NewsRemarkTest, EachTypeActsOnItsClick)
{
    RecordingApplication application;
    NewsPanel* panel = start();
    panel->recvNews(item("r1", 1, R"([
        {"id": 1, "title": "Empty link", "type": "link", "link": ""},
        {"id": 2, "title": "Not a web link", "type": "link", "link": "file:///etc/passwd"},
        {"id": 3, "title": "Web link", "type": "link", "link": "https://a.example/1"},
        {"id": 4, "title": "Empty video", "type": "video", "link": "https://a.example/v"},
        {"id": 5, "title": "Unknown", "type": "poll", "link": "https://a.example/p"},
        {"id": 6, "title": "Empty note", "type": "content", "content": ""},
        {"id": 7, "title": "Note", "type": "content", "content": "a<br/>b        c", "pic": ""},
        {"id": 8, "title": "Picture note", "type": "image-text", "content": "a    b", "pic": ""}])"));
    ScrollViewItem* row = panel->getNews("r1");
    ASSERT_EQ(row->getValueB(), 8);
    SessionMgr::getInstance()->clearEvents();
    // An empty link, a link that is not a web address, an unknown type and an empty note: none
    // acts, and none counts as used.
    for (int index : {0, 1, 4, 5})
        button(row, index)->performClick();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(application.urls.empty());
    EXPECT_TRUE(notes().empty());

    button(row, 2)->performClick();
    EXPECT_EQ(application.urls, std::vector<std::string>{"https://a.example/1"});
    // The video's click is still reported, though it shows nothing.
    button(row, 3)->performClick();
    EXPECT_TRUE(notes().empty()) << "a video without content shows no note";
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].type, 4);
    EXPECT_EQ(events()[0].json, R"({"news": "r1", "zhu": "3"})");
    EXPECT_EQ(events()[1].json, R"({"news": "r1", "zhu": "4"})");

    button(row, 6)->performClick();
    ASSERT_EQ(notes().size(), 1u);
    std::vector<std::string> texts;
    collectTexts(notes()[0], texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a\nbc"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Note"), texts.end());
    // Only visible notes are counted, so this one must be hidden for the next count to be 1 again.
    notes()[0]->hidePanel();
    button(row, 7)->performClick();
    ASSERT_EQ(notes().size(), 1u);
    texts.clear();
    collectTexts(notes()[0], texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a    b"), texts.end()) << "a picture note keeps its blanks";
    // The web link, the video and the two notes; the four idle clicks added none.
    EXPECT_EQ(events().size(), 4u);
}
