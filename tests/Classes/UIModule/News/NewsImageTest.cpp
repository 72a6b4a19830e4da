#include "NewsImageFixture.h"

#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "Classes/UIModule/News/NewsScrollView.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "peers/market/NewsService.h"

#include <gtest/gtest.h>

namespace {

const char* const kTall = "https://pictures.example/tall.png";
const char* const kLink = "https://news.example/flash/detail.html?id=7";

}  // namespace

// A cached picture shows at once, half the window wide and top-aligned when
// it is taller than the window; the wheel scrolls it 30 points a notch
// between its edges.
TEST_F(NewsImageTest, ACachedTallPictureShowsAtOnceAndTheWheelScrollsItBetweenItsEdges)
{
    start();
    cache(kTall, peers::NewsService::png(1000, 2000, 1, false));
    NewsImagePanel* panel = makePanel(engine::Size(1200, 800), kLink);
    panel->addImage(kTall);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(WaitingView::isShowing());
    EXPECT_TRUE(InternetImageManager::getInstance()->getQueue().empty()) << "no download";
    NewsNetImage* picture = panel->getPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getPictureSprite(), nullptr);
    engine::Sprite* shown = picture->getPictureSprite();
    EXPECT_EQ(picture->getContentSize(), engine::Size(600, 800));
    EXPECT_EQ(shown->getContentSize(), engine::Size(600, 1200));
    EXPECT_EQ(shown->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(shown->getPositionY(), 800);
    EXPECT_TRUE(picture->isTall());
    settle();

    const engine::Vec2 middle = middleOf(picture);
    ASSERT_TRUE(picture->onScrollAt(0, -1, int(middle.x), int(middle.y)));
    EXPECT_EQ(shown->getPositionY(), 830);
    for (int notch = 0; notch < 20; ++notch)
        picture->onScrollAt(0, -1, int(middle.x), int(middle.y));
    EXPECT_EQ(shown->getPositionY(), 1200) << "the bottom edge stops at the bottom";
    picture->onScrollAt(0, 2, int(middle.x), int(middle.y));
    EXPECT_EQ(shown->getPositionY(), 1140);
    for (int notch = 0; notch < 20; ++notch)
        picture->onScrollAt(0, 1, int(middle.x), int(middle.y));
    EXPECT_EQ(shown->getPositionY(), 800) << "the top edge stops at the top";
    EXPECT_FALSE(picture->onScrollAt(0, -1, -5000, -5000)) << "away from the picture";
}

// On a tall picture a press released within 5 points of where it began is
// a click that closes the panel; a drag is not, and the picture snaps back.
TEST_F(NewsImageTest, APressWithinFivePointsClosesButADragSnapsBack)
{
    start();
    cache(kTall, peers::NewsService::png(1000, 2000, 1, false));
    NewsImagePanel* dragged = makePanel(engine::Size(1200, 800), kLink);
    dragged->addImage(kTall);
    settle();
    NewsNetImage* picture = dragged->getPicture();
    const engine::Vec2 middle = middleOf(picture);
    ASSERT_TRUE(press(picture, middle, {{0, -3}, {0, -6}}));
    EXPECT_EQ(picture->getPictureSprite()->getPositionY(), 794) << "the picture followed the drag";
    settle();
    EXPECT_EQ(picture->getPictureSprite()->getPositionY(), 800) << "back with its top at the top";
    EXPECT_EQ(dragged->getParent(), director->getRunningScene()) << "a drag is no click";
    EXPECT_TRUE(dragged->isVisible());

    dragged->retain();
    ASSERT_TRUE(press(picture, middle, {{0, -4}}));
    settle();
    EXPECT_EQ(dragged->getParent(), nullptr) << "a click closes the panel, which removes itself";
    EXPECT_TRUE(application.urls.empty());
    dragged->release();
}

// A picture that cannot be shown opens the item's page instead, for the
// dark skins with the night theme; an address of no web site counts as
// such a picture and is never read from the disk.
TEST_F(NewsImageTest, AFailedPictureOpensTheLinkInTheSkinsTheme)
{
    start();
    const std::string damaged = "https://pictures.example/damaged.png";
    cache(damaged, peers::NewsService::png(300, 300, 1, true));
    const struct {
        int skin;
        std::string address;
        const char* opened;
    } cases[] = {
        {0, damaged, "https://news.example/flash/detail.html?id=7&theme=night"},
        {1, damaged, kLink},
        {0, "/etc/hostname", "https://news.example/flash/detail.html?id=7&theme=night"},
        {1, "file:///etc/hostname", kLink},
    };
    for (const auto& test : cases) {
        application.urls.clear();
        SkinDataBase::getInstance()->setCurSkin(test.skin);
        NewsImagePanel* panel = makePanel(engine::Size(1200, 800), kLink);
        panel->addImage(test.address);
        EXPECT_EQ(application.urls, std::vector<std::string>{test.opened}) << test.address << " " << test.skin;
        settle();
        EXPECT_TRUE(panels().empty()) << "the panel goes after opening the page";
    }
}

// Without a link a failed picture has nothing to show: its panel goes.
TEST_F(NewsImageTest, AFailedPictureWithoutALinkRemovesItsPanel)
{
    start();
    NewsImagePanel* panel = makePanel(engine::Size(1200, 800), "");
    panel->addImage("/etc/hostname");
    settle();
    EXPECT_TRUE(application.urls.empty());
    EXPECT_TRUE(panels().empty());
}

// A picture that is not cached: the panel waits unseen under the loading
// overlay and only its own picture's report decides; another panel's
// failure leaves it waiting.
TEST_F(NewsImageTest, APanelWaitsForItsOwnPictureOnly)
{
    start();
    NewsImagePanel* waiting = makePanel(engine::Size(800, 600), kLink);
    waiting->addImage(m_peer.webAddress("/news/img/2.png"));
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_TRUE(WaitingView::isShowing());
    EXPECT_FALSE(waiting->getPicture()->isTouchListening());
    auto* close = dynamic_cast<EventBaseNode*>(waiting->getChildByTag(NewsImagePanel::kCloseTag));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isTouchListening());

    // Another picture reports a failure: not this panel's.
    NewsImagePanel* other = makePanel(engine::Size(800, 600), "https://news.example/other");
    other->addImage("/not/a/web/picture");
    EXPECT_EQ(application.urls, std::vector<std::string>{"https://news.example/other&theme=night"});
    NewsNetImage* stranger = NewsNetImage::create("/elsewhere", engine::Size(10, 10), NetImgButton::kStretch);
    ASSERT_NE(stranger, nullptr);
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, NewsNetImage::kImageEvent, stranger);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(application.urls.size(), 1u);

    ASSERT_TRUE(framesUntil([&] { return waiting->isVisible(); }, 0.05f));
    EXPECT_EQ(waiting->getPicture()->getState(), NewsNetImage::kShown);
    EXPECT_TRUE(waiting->getPicture()->isTall()) << "the peer's second picture is taller than any window";
    EXPECT_TRUE(waiting->getPicture()->isTouchListening());
    EXPECT_EQ(application.urls.size(), 1u);
    EXPECT_EQ(m_peer.script().requests("news/image").size(), 1u);
}

// A download the peer refuses or damages is given up after its attempts:
// the waiting panel opens the item's page.
TEST_F(NewsImageTest, ARefusedOrDamagedDownloadOpensThePage)
{
    start();
    for (const auto fault : {peers::ScriptedAnswer::HttpError, peers::ScriptedAnswer::Garbage}) {
        application.urls.clear();
        for (int attempt = 0; attempt < InternetImageManager::kMaxAttempts; ++attempt) {
            peers::ScriptedAnswer answer;
            answer.fault = fault;
            m_peer.script().queueAnswer("news/image", answer);
        }
        NewsImagePanel* panel = makePanel(engine::Size(800, 600), kLink);
        panel->addImage(m_peer.webAddress("/news/img/" + std::to_string(10 + int(fault)) + ".png"));
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(framesUntil([&] { return !application.urls.empty(); }, 0.5f)) << int(fault);
        EXPECT_EQ(application.urls, std::vector<std::string>{std::string(kLink) + "&theme=night"});
        settle();
        EXPECT_TRUE(panels().empty());
    }
}

namespace {

void collectShown(engine::Node* node, std::vector<MessagePanel*>& notes, std::vector<NetImgButton*>& pictures)
{
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible())
            continue;
        if (auto* note = dynamic_cast<MessagePanel*>(child))
            notes.push_back(note);
        if (auto* picture = dynamic_cast<NetImgButton*>(child))
            pictures.push_back(picture);
        collectShown(child, notes, pictures);
    }
}

}  // namespace

// A note's picture opens large with its remark's link: the picture of a
// video's note that cannot be shown leads to the video's page; a text note
// has no link, so its panel just goes.
TEST_F(NewsImageTest, ANotesPictureCarriesItsRemarksLink)
{
    NewsPanel* news = start();
    SkinDataBase::getInstance()->setCurSkin(0);
    news->recvNews(std::string(R"({"id": "r1", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1],
        "action": 1, "data": {"content": "Gold firms"}, "remark": [
        {"id": 1, "title": "Video", "type": "video", "content": "Watch", "cover": "/etc/hostname", "link": ")") +
                   kLink + R"("},
        {"id": 2, "title": "Note", "type": "image-text", "content": "Read", "pic": "/etc/hostname"}]})");
    ScrollViewItem* row = news->getNews("r1");
    ASSERT_NE(row, nullptr);
    const struct {
        int remark;
        std::vector<std::string> opened;
    } cases[] = {
        {0, {std::string(kLink) + "&theme=night"}},
        {1, {}},
    };
    for (const auto& test : cases) {
        auto* remark = dynamic_cast<PanelButton*>(row->getChildByTag(NewsScrollView::kFirstRemarkTag + test.remark));
        ASSERT_NE(remark, nullptr) << test.remark;
        remark->performClick();
        std::vector<MessagePanel*> notes;
        std::vector<NetImgButton*> pictures;
        collectShown(director->getRunningScene(), notes, pictures);
        ASSERT_EQ(notes.size(), 1u) << test.remark;
        ASSERT_EQ(pictures.size(), 1u) << test.remark;
        application.urls.clear();
        pictures[0]->performClick();
        EXPECT_EQ(application.urls, test.opened) << test.remark;
        settle();
        EXPECT_TRUE(panels().empty()) << test.remark;
        notes[0]->hidePanel();
        settle();
    }
}
