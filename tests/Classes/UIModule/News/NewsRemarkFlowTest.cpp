// The news page against the market peer, clicked as a user clicks: a row's
// remarks open a chart and a note, its picture opens enlarged, scrolls and
// closes, and a picture the peer refuses opens the item's page instead.
#include "NewsImageFixture.h"

#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/scene/Label.h"
#include "support/GeneratedSymbolList.h"

#include <gtest/gtest.h>

namespace {

// The peer's first page at the fixture's clock holds this item with a
// picture and remarks.
const char* const kRemarkItem = "n4134438";

// The walk goes depth first and checks a node before its children. Label texts are kept only once
// a visible note has been found, so text met earlier in the scene is left out. Labels met after
// the note are kept even when they lie outside it, so callers search the texts for a string and do
// not compare the whole list.
void collectNotes(engine::Node* node, std::vector<MessagePanel*>& notes, std::vector<std::string>& texts)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* note = dynamic_cast<MessagePanel*>(child); note != nullptr && note->isVisible())
            notes.push_back(note);
        if (auto* label = dynamic_cast<engine::Label*>(child); label != nullptr && !notes.empty())
            texts.push_back(label->getString());
        collectNotes(child, notes, texts);
    }
}

class NewsRemarkFlowTest : public NewsImageTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below build on it. The generated symbols
        // and the two images are in place before a chart pane is made, and the real layout binder
        // takes the place of the fake one until TearDown puts that back.
        NewsImageTest::SetUp();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2))));
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/lineTypeBg.png"));
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/loadingLeft.png"));
        WorldNeighbours::setLayouts(ChartLayoutBinder::getInstance());
    }

    void TearDown() override
    {
        // The chart manager is a singleton that outlives the test, so its windows are reset here;
        // otherwise the next test could start with a silver pane already open.
        charts->resetAllWindows();
        WorldNeighbours::setCharts(nullptr);
        WorldNeighbours::setLayouts(&fakes.layouts);
        // A copy, not a reference: the loop below takes panes out of the scene, and it must not
        // walk a registry that may change under it.
        const std::vector<ChartWindow*> panes = ChartWindow::registry();
        for (ChartWindow* pane : panes)
            pane->removeFromParent();
        NewsImageTest::TearDown();
    }

    // The page shown in the world scene with its chart panes, the peer's
    // first page on it.
    NewsPanel* open()
    {
        NewsPanel* panel = start();
        // The charts are joined and their pool is made before the news page is shown, so a remark
        // clicked later finds a manager with panes to use.
        WorldNeighbours::setCharts(charts);
        charts->createWindowPool(WorldScene::getInstance());
        WorldScene::getInstance()->switchLeftPanel(WorldScene::kNews, false);
        news()->reloadFirstPage();
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // If the rows never come, the caller still gets the panel and stops at its own check for
        // the row.
        EXPECT_TRUE(framesUntil([&] { return rows(panel).size() > 1; }));
        return panel;
    }

    // A press and its release at the node's middle, through the dispatcher.
    void click(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 middle = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // Both events carry the same touch, placed once before the press. The release therefore
        // lands on the same window point even if the press moves or hides the node.
        engine::Touch finger(mainView);
        placeTouch(finger, middle);
        for (auto code : {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED}) {
            engine::EventTouch event;
            event.setEventCode(code);
            event.setTouches({&finger});
            director->getEventDispatcher()->dispatchEvent(&event, mainView);
        }
    }

    // A wheel notch over the node's middle as the window reports it
    // (positive: towards the user).
    void wheel(engine::Node* node, float notches)
    {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 middle = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_SCROLL, mainView);
        event.setScrollData(0, notches);
        event.setCursorPosition(middle.x, middle.y);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // The row's bottom at the bottom of the list's view.
    static void bringIntoView(NewsPanel* panel, ScrollViewItem* row)
    {
        // The row's position is taken as its top edge, so its bottom is the position less the
        // height. A row at 500 with a height of 120 has its bottom at 380, and an offset of -380
        // brings that to the view's lower edge.
        const float bottom = row->getPositionY() - row->getContentSize().height;
        panel->getNewsList()->setContentOffset(engine::Vec2(0, -bottom), false);
    }

    static PanelButton* remark(ScrollViewItem* row, int index)
    {
        // The index counts the row's buttons from 0 and is not the id the peer gave the remark.
        // The result is null where the row has no such button.
        return dynamic_cast<PanelButton*>(row->getChildByTag(NewsScrollView::kFirstRemarkTag + index));
    }

    std::vector<ChartWindow*> silverPanes() const
    {
        std::vector<ChartWindow*> panes;
        charts->collectWindowsByCode(panes, "XAGUSD.GOODS", -1);
        return panes;
    }

    // The usage events of remarks.
    static std::vector<std::string> remarkEvents()
    {
        std::vector<std::string> events;
        // Other types in the queue are skipped, so events from opening the page cannot disturb the
        // counts.
        for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents())
            if (event.type == 4)
                events.push_back(event.json);
        return events;
    }

    ChartWindowManager* charts = ChartWindowManager::getInstance();
};

}  // namespace

TEST_F(NewsRemarkFlowTest, RemarksOpenTheChartAndTheNote)
{
    NewsPanel* panel = open();
    ScrollViewItem* row = panel->getNews(kRemarkItem);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getValueB(), 6) << "the members' remark and those after it have no button";
    EXPECT_EQ(row->getValueA(), 3);
    bringIntoView(panel, row);
    // Emptied after the page has opened, so that the counts below come from the clicks alone.
    SessionMgr::getInstance()->clearEvents();

    // With no silver pane beforehand, the one found after the click must come from the click.
    ASSERT_TRUE(silverPanes().empty());
    click(remark(row, 3));
    ASSERT_EQ(silverPanes().size(), 1u);
    ChartWindow* pane = silverPanes()[0];
    EXPECT_EQ(pane->getChartPeriod(), 3);
    ASSERT_EQ(remarkEvents().size(), 1u);
    // The button at index 3 reports remark id 14: the event names the peer's id, not the button's
    // place.
    EXPECT_EQ(remarkEvents()[0], std::string(R"({"news": ")") + kRemarkItem + R"(", "zhu": "14"})");
    // Shown at another period, the same pane comes back to period 3.
    pane->changePeriod(5, false);
    // Guards the next check: had the period stayed at 3, the second click would prove nothing.
    ASSERT_NE(pane->getChartPeriod(), 3);
    click(remark(row, 3));
    EXPECT_EQ(silverPanes(), std::vector<ChartWindow*>{pane});
    EXPECT_EQ(pane->getChartPeriod(), 3);

    click(remark(row, 1));
    std::vector<MessagePanel*> notes;
    std::vector<std::string> texts;
    collectNotes(director->getRunningScene(), notes, texts);
    ASSERT_EQ(notes.size(), 1u);
    // The joined "silverrise" is intended: note text drops a run of four blanks without leaving
    // one behind.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Gold\nand silverrise together"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Desk note"), texts.end());
    // Two clicks on the chart remark and one on the note.
    EXPECT_EQ(remarkEvents().size(), 3u);
}

TEST_F(NewsRemarkFlowTest, ARowsPictureOpensEnlargedScrollsAndCloses)
{
    NewsPanel* panel = open();
    ScrollViewItem* row = panel->getNews(kRemarkItem);
    ASSERT_NE(row, nullptr);
    bringIntoView(panel, row);
    auto* thumbnail = dynamic_cast<NetImgButton*>(row->getChildByTag(NewsScrollView::kPictureTag));
    ASSERT_NE(thumbnail, nullptr);
    // The thumbnail has to be loaded before the click, since the enlarged panel is expected to
    // show at once from the cache.
    ASSERT_TRUE(framesUntil([&] { return thumbnail->getPictureSprite() != nullptr; }, 0.05f));

    click(thumbnail);
    ASSERT_EQ(panels().size(), 1u);
    NewsImagePanel* enlarged = panels()[0];
    EXPECT_TRUE(enlarged->isVisible()) << "the row's download filled the cache";
    EXPECT_EQ(enlarged->getLinkUrl(), row->getText());
    NewsNetImage* picture = enlarged->getPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getPictureSprite(), nullptr);
    EXPECT_EQ(picture->getPictureSprite()->getContentSize(), engine::Size(400, 2400));
    settle();

    // One more notch goes back than went forward. The extra one tests the end of the travel: the
    // picture must rest at 600 and not below.
    wheel(picture, 1);
    EXPECT_EQ(picture->getPictureSprite()->getPositionY(), 630);
    wheel(picture, -1);
    wheel(picture, -1);
    EXPECT_EQ(picture->getPictureSprite()->getPositionY(), 600);
    click(picture);
    settle();
    EXPECT_TRUE(panels().empty());
    EXPECT_TRUE(application.urls.empty());
}

TEST_F(NewsRemarkFlowTest, APictureThePeerRefusesOpensTheItemsPage)
{
    NewsPanel* panel = open();
    // Queued before the item arrives, because its row may ask for the picture at once. Two full
    // rounds of attempts are covered, so a retry by the row or by the enlarged panel does not meet
    // a good answer.
    for (int answer = 0; answer < 2 * InternetImageManager::kMaxAttempts; ++answer) {
        peers::ScriptedAnswer refusal;
        refusal.fault = peers::ScriptedAnswer::HttpError;
        m_peer.script().queueAnswer("news/image", refusal);
    }
    panel->recvNews(R"({"id": "x1", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1], "action": 1,
                        "data": {"content": "Refused", "pic": ")" +
                    m_peer.webAddress("/news/img/7.png") + R"("}})");
    ScrollViewItem* row = panel->getNews("x1");
    ASSERT_NE(row, nullptr);
    panel->scrollToTop();
    auto* thumbnail = dynamic_cast<NetImgButton*>(row->getChildByTag(NewsScrollView::kPictureTag));
    ASSERT_NE(thumbnail, nullptr);

    click(thumbnail);
    ASSERT_EQ(panels().size(), 1u);
    // The panel already exists but stays hidden while its picture is awaited; the waiting view
    // stands in for it.
    EXPECT_FALSE(panels()[0]->isVisible());
    EXPECT_TRUE(WaitingView::isShowing());
    ASSERT_TRUE(framesUntil([&] { return !application.urls.empty(); }, 0.5f));
    // The row's text holds the address of the item's page, and the theme is added to it when the
    // page is opened.
    EXPECT_EQ(application.urls, std::vector<std::string>{row->getText() + "&theme=night"});
    settle();
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(WaitingView::isShowing());
}
