// The bulletin pop-up: one at a time through the queue, its button's text,
// and bulletins removed while it shows.
#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/NewsPopPanel.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/director/Director.h"
#include "netcore/MsgPacket.h"

#include <gtest/gtest.h>

namespace {

class NewsPopPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        scene->addChild(WorldScene::getInstance());
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
        news()->clearAll();
        news()->forgetShown();
        UserMessages::getInstance()->setSender([this](const MsgPacket&) {
            ++sent;
            return true;
        });
    }

    void TearDown() override
    {
        if (NewsPopPanel* panel = NewsPopPanel::getCurrent())
            panel->hidePanel();
        scheduler()->update(0);
        news()->clearAll();
        news()->forgetShown();
        UserMessages::getInstance()->setSender(nullptr);
        ChartTest::TearDown();
    }

    static UserNewsManager* news() { return UserNewsManager::getInstance(); }

    static void queue(const std::string& id, uint32_t time)
    {
        news()->addNews(id, "Desk", "<font>body " + id + "</font>", "<font>title</font>", time, 0, 1, 1);
    }

    static std::string buttonKey(NewsPopPanel* panel)
    {
        auto* label =
            dynamic_cast<LangLabelTTF*>(panel->getChildByTag(NewsPopPanel::kButtonTag)->getChildByTag(1));
        return label != nullptr && label->getLangEntry() != nullptr ? label->getLangEntry()->getKey() : "";
    }

    // The server's deletion as the program takes it: out of the store (the
    // program's message views), then announced by the main scene.
    static void deleteAtServer(const std::string& id)
    {
        news()->removeNews(id);
        WorldScene::getInstance()->removeUserNews(id);
    }

    static void press(NewsPopPanel* panel)
    {
        auto* button = static_cast<PanelButton*>(panel->getChildByTag(NewsPopPanel::kButtonTag));
        button->clickCallback(button);
    }

    // Esc pressed and released, as the window hands keys to every listener.
    void escape()
    {
        engine::EventKeyboard down(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
        director->getEventDispatcher()->dispatchEvent(&down, mainView);
        engine::EventKeyboard up(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&up, mainView);
    }

    int sent = 0;
};

TEST_F(NewsPopPanelTest, NothingOpensWhileNoBulletinWaits)
{
    news()->addNews("r", "c", "text", "title", 1, 1, 1, 1);
    NewsPopPanel::showNext();
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
}

TEST_F(NewsPopPanelTest, ShowsTheQueueOneAfterAnotherThenCloses)
{
    queue("a", 100);
    queue("b", 200);
    NewsPopPanel::showNext();
    NewsPopPanel* panel = NewsPopPanel::getCurrent();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNewsId(), "a");
    EXPECT_EQ(buttonKey(panel), "nextNews");
    EXPECT_EQ(sent, 1);

    // A second call keeps the one pop-up.
    NewsPopPanel::showNext();
    EXPECT_EQ(NewsPopPanel::getCurrent(), panel);

    press(panel);
    EXPECT_EQ(panel->getNewsId(), "b");
    EXPECT_EQ(buttonKey(panel), "btnClose");
    EXPECT_EQ(sent, 2);
    press(panel);
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    scheduler()->update(0);
}

TEST_F(NewsPopPanelTest, BulletinsRemovedWhileItShowsLeaveItNothingStale)
{
    queue("a", 100);
    queue("b", 200);
    NewsPopPanel::showNext();
    NewsPopPanel* panel = NewsPopPanel::getCurrent();
    ASSERT_NE(panel, nullptr);
    news()->removeNews("a");
    news()->removeNews("b");
    EXPECT_EQ(panel->getNewsId(), "a");
    press(panel);
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    scheduler()->update(0);

    queue("c", 300);
    NewsPopPanel::showNext();
    ASSERT_NE(NewsPopPanel::getCurrent(), nullptr);
    news()->clearAll();
    EXPECT_EQ(NewsPopPanel::getCurrent()->getNewsId(), "c");
}

// The server deletes bulletins (through the main scene): the shown one
// gives way to the next waiting one, or the pop-up hides; another one only
// leaves the queue, and the button follows.
TEST_F(NewsPopPanelTest, ADeletedBulletinLeavesThePopUp)
{
    queue("a", 100);
    queue("b", 200);
    queue("c", 300);
    NewsPopPanel::showNext();
    NewsPopPanel* panel = NewsPopPanel::getCurrent();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getNewsId(), "a");
    deleteAtServer("c");
    EXPECT_EQ(panel->getNewsId(), "a");
    EXPECT_EQ(buttonKey(panel), "nextNews");
    deleteAtServer("a");
    EXPECT_EQ(NewsPopPanel::getCurrent(), panel);
    EXPECT_EQ(panel->getNewsId(), "b");
    EXPECT_EQ(buttonKey(panel), "btnClose");
    deleteAtServer("b");
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    scheduler()->update(0);
}

// The full list comes again at every sign-in and reconnect: a bulletin the
// pop-up showed once stays quiet, one not shown yet still pops up, and one
// waiting is not queued twice.
TEST_F(NewsPopPanelTest, AShownBulletinDoesNotPopUpAgainAtTheNextSignIn)
{
    queue("a", 100);
    NewsPopPanel::showNext();
    ASSERT_NE(NewsPopPanel::getCurrent(), nullptr);
    press(NewsPopPanel::getCurrent());
    scheduler()->update(0);

    for (int signIn = 0; signIn < 2; ++signIn) {
        news()->clearAll();
        queue("a", 100);
        queue("b", 200);
        queue("b", 200);
        EXPECT_EQ(news()->getPopupCount(), 1) << signIn;
    }
    NewsPopPanel::showNext();
    ASSERT_NE(NewsPopPanel::getCurrent(), nullptr);
    EXPECT_EQ(NewsPopPanel::getCurrent()->getNewsId(), "b");
    EXPECT_EQ(buttonKey(NewsPopPanel::getCurrent()), "btnClose");
}

// Over an open dialog no bulletin lands: it waits until the dialog closes.
// A docked page that is a popup (no mask, not closed by a press outside)
// holds nothing back.
TEST_F(NewsPopPanelTest, ABulletinWaitsForTheOpenDialogToClose)
{
    PopuPanelBase* page = PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(100, 100), false);
    page->setMaskShown(false);
    page->setAutoClose(false);
    PopupLayer::getInstance()->addChild(page, PopupLayer::kPopupZOrder);
    page->showPanel();
    queue("p", 50);
    NewsPopPanel::showNext();
    ASSERT_NE(NewsPopPanel::getCurrent(), nullptr);
    press(NewsPopPanel::getCurrent());
    scheduler()->update(0);
    page->hidePanel();
    page->removeFromParent();

    PopuPanelBase* dialog = PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(100, 100), false);
    PopupLayer::getInstance()->addChild(dialog, PopupLayer::kPopupZOrder);
    dialog->showPanel();
    queue("a", 100);
    NewsPopPanel::showNext();
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    scheduler()->update(NewsPopPanel::kWaitSeconds);
    scheduler()->update(NewsPopPanel::kWaitSeconds);
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr) << "the dialog is still open";
    EXPECT_EQ(news()->getPopupCount(), 1);

    dialog->hidePanel();
    scheduler()->update(NewsPopPanel::kWaitSeconds);
    scheduler()->update(NewsPopPanel::kWaitSeconds);
    ASSERT_NE(NewsPopPanel::getCurrent(), nullptr);
    EXPECT_EQ(NewsPopPanel::getCurrent()->getNewsId(), "a");
    dialog->removeFromParent();
}

// The bulletin holds the scene's keys while it shows: Esc, with no press
// anywhere first, closes it (and no exit dialog comes over it); the next Esc
// asks to leave, and the one after closes that question.
TEST_F(NewsPopPanelTest, EscClosesItThenTheNextEscAsksToLeave)
{
    WorldScene* world = WorldScene::getInstance();
    world->setSceneInputEnabled(true);
    world->setKeysEnabled(true);
    queue("a", 100);
    queue("b", 200);
    NewsPopPanel::showNext();
    NewsPopPanel* panel = NewsPopPanel::getCurrent();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(world->acceptsKeys()) << "the bulletin holds the keys";
    // A popup that came over it (the account offer after a member's sign-in)
    // goes first, alone.
    PopuPanelBase* over = PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(100, 100), false);
    PopupLayer::getInstance()->addChild(over, PopupLayer::kPopupZOrder + 1);
    over->showPanel();
    escape();
    EXPECT_FALSE(over->isVisible());
    EXPECT_EQ(NewsPopPanel::getCurrent(), panel);

    escape();
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(world->isExitDialogOpen());
    EXPECT_EQ(news()->getPopupCount(), 1) << "the waiting one stays for later";
    scheduler()->update(0);

    escape();
    EXPECT_TRUE(world->isExitDialogOpen());
    escape();
    advance(0.1f);
    EXPECT_FALSE(world->isExitDialogOpen());
}

}  // namespace
