// The visitor notice in the main scene: who sees it, when, where and how
// often.
#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/MiniWindow.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/VisitorTipsPanel.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/PoolManager.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/layer/WindowLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

class VisitorTipsPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        m_world = WorldScene::getInstance();
        ASSERT_NE(m_world, nullptr);
        scene->addChild(m_world);
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
        VisitorTipsPanel::install();
    }

    void TearDown() override
    {
        WorldNeighbours::visitorTips = nullptr;
        ChartTest::TearDown();
    }

    std::vector<VisitorTipsPanel*> notices() const
    {
        std::vector<VisitorTipsPanel*> found;
        for (engine::Node* child : m_world->getChildren()) {
            if (auto* panel = dynamic_cast<VisitorTipsPanel*>(child))
                found.push_back(panel);
        }
        return found;
    }

    // The scene's connect sequence runs to its end.
    void connect()
    {
        m_world->setGatewayLoggedIn(true);
        m_world->setUserSettingsReady(true);
        ASSERT_TRUE(m_world->isConnectedFinisded());
    }

    WorldScene* m_world = nullptr;
};

// Each case is a run of the program (the fixture installs the notice).
TEST_F(VisitorTipsPanelTest, AMemberNeverSeesIt)
{
    UserData::getInstance()->setLoginType(0);
    ASSERT_NO_FATAL_FAILURE(connect());
    showVisitorTips();
    advance(0.5f);
    EXPECT_TRUE(notices().empty());
}

TEST_F(VisitorTipsPanelTest, AVisitorSeesTheNoticeOnceAfterTheFirstConnect)
{
    UserData::getInstance()->setLoginType(1);
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(notices().size(), 1u);
    VisitorTipsPanel* panel = notices()[0];
    EXPECT_EQ(panel->getLocalZOrder(), VisitorTipsPanel::kZOrder);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(1, 1));
    // Shown 0.3 s after the layout came back, in the top-right corner.
    advance(0.25f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(PopuPanelBase::hasShownPopups());
    advance(0.1f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(PopuPanelBase::hasShownPopups());
    EXPECT_TRUE(panel->isAutoClose()) << "a press outside closes it";
    advance(0.5f);
    EXPECT_EQ(panel->getPosition(), Vec2(800 - 10, 600 - 95));

    // A reconnect restores no layout; a later call makes nothing, also after
    // the notice closed.
    ASSERT_TRUE(m_world->isConnectedFinisded());
    panel->getCloseButton()->clickCallback(panel->getCloseButton());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(PopuPanelBase::hasShownPopups());
    advance(0.1f);
    EXPECT_TRUE(notices().empty());
    showVisitorTips();
    advance(0.5f);
    EXPECT_TRUE(notices().empty());
}

// The notice holds the scene's keys while it shows: Esc, without a press
// anywhere first, closes it; the next Esc asks to leave.
TEST_F(VisitorTipsPanelTest, EscClosesItAndTheNextEscAsksToLeave)
{
    UserData::getInstance()->setLoginType(1);
    ASSERT_NO_FATAL_FAILURE(connect());
    advance(0.5f);
    ASSERT_EQ(notices().size(), 1u);
    VisitorTipsPanel* panel = notices()[0];
    ASSERT_TRUE(panel->isVisible());
    // As the dispatcher hands the key to the scene and to the notice's own
    // listener.
    const auto escape = [&] {
        const auto key = engine::EventKeyboard::KeyCode::KEY_ESCAPE;
        m_world->onKeyPressed(key, nullptr);
        engine::EventKeyboard release(key, false);
        if (panel->isVisible())
            panel->onKeyReleased(key, &release);
        m_world->onKeyReleased(key, nullptr);
    };
    escape();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(m_world->isExitDialogOpen());
    advance(0.1f);
    escape();
    EXPECT_TRUE(m_world->isExitDialogOpen());
}

// While the main window is away in mini-window mode, the notice stands in
// the mini window's top-right corner; the hidden main window gets none.
TEST_F(VisitorTipsPanelTest, InMiniWindowModeItShowsInTheMiniWindow)
{
    ASSERT_TRUE(allowFurtherWindows());
    SettingData* settings = SettingData::getInstance();
    settings->miniWindowOpen.set(true);
    director->setMainViewShown(false);
    MiniWindow* mini = MiniWindow::getInstance();
    UserData::getInstance()->setLoginType(1);
    bool connected = false;
    if (mini != nullptr) {
        // One frame of its own enters the mini window's scene, as the
        // program's run loop has it; then the test's main window draws again.
        mini->tick();
        director->restorePreviousView();
        wndMakeContextCurrent(engine::GLViewLayer::firstWindow());
        m_world->setGatewayLoggedIn(true);
        m_world->setUserSettingsReady(true);
        connected = m_world->isConnectedFinisded();
        // Shown after 0.3 s; the drop ends within the next half second.
        advance(0.5f);
        advance(0.5f);
    }
    VisitorTipsPanel* panel = nullptr;
    if (mini != nullptr) {
        for (engine::Node* child : mini->getScene()->getChildren())
            if (auto* found = dynamic_cast<VisitorTipsPanel*>(child))
                panel = found;
    }
    const bool inMainWindow = panel != nullptr && panel->isInMainWindow();
    const bool shown = panel != nullptr && panel->isVisible();
    const Vec2 corner = panel != nullptr ? panel->getPosition() : Vec2();
    const engine::Size miniSize = mini != nullptr ? mini->getSize() : engine::Size();
    const size_t inMainScene = notices().size();
    if (panel != nullptr)
        panel->hidePanel();
    MiniWindow::destroyInstance();
    director->setMainViewShown(true);
    settings->miniWindowOpen.set(false);

    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(connected);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(inMainWindow);
    EXPECT_TRUE(shown);
    EXPECT_EQ(corner, Vec2(miniSize.width - 10, miniSize.height - 95));
    EXPECT_EQ(inMainScene, 0u);
}

TEST_F(VisitorTipsPanelTest, ItsCornerFollowsTheWindowAndItsColoursTheSkin)
{
    VisitorTipsPanel* panel = VisitorTipsPanel::create(SkinDataBase::getCurColor(7));
    ASSERT_NE(panel, nullptr);
    m_world->addChild(panel, VisitorTipsPanel::kZOrder);
    panel->setAnchorPoint(Vec2(1, 1));
    panel->placeAndShow();
    advance(0.5f);
    EXPECT_EQ(panel->getPosition(), Vec2(800 - 10, 600 - 95));
    EXPECT_EQ(panel->getContentSize(), engine::Size(380, 80));
    struct Child {
        const char* name;
        Vec2 anchor;
        Vec2 position;
    };
    const Child children[] = {
        {"line", Vec2(0, 0), Vec2(0, 0)},
        {"icon", Vec2(0, 0.5f), Vec2(22, 40)},
        {"title", Vec2(0, 1), Vec2(57, 72)},
        {"content", Vec2(0, 1), Vec2(57, 50)},
    };
    for (const Child& child : children) {
        engine::Node* node = panel->getChildByName(child.name);
        ASSERT_NE(node, nullptr) << child.name;
        EXPECT_EQ(node->getAnchorPoint(), child.anchor) << child.name;
        EXPECT_EQ(node->getPosition(), child.position) << child.name;
    }
    EXPECT_EQ(panel->getCloseButton()->getPosition(), Vec2(350, 40));
    // The text wraps at the panel's width less its margins.
    EXPECT_LE(panel->getChildByName("content")->getContentSize().width, 380 - 110);

    director->setWinSizeForView(mainView, 1000, 700);
    ReSizeNode::notifyAll(1000, 700);
    EXPECT_EQ(panel->getPosition(), Vec2(1000 - 10, 700 - 95));
    // Where the popups are centred again, it keeps its corner.
    PopuPanelBase::centerAllInWindow(mainView, 1000, 700);
    EXPECT_EQ(panel->getPosition(), Vec2(1000 - 10, 700 - 95));

    for (int skinIndex : {1, 0}) {
        SkinDataBase::getInstance()->setCurSkin(skinIndex);
        SkinNode::applySkinToAll();
        EXPECT_EQ(panel->getChildByName("line")->getColor(), SkinDataBase::getCurColor(2)) << skinIndex;
        EXPECT_EQ(panel->getChildByName("title")->getColor(), SkinDataBase::getCurColor(5)) << skinIndex;
        EXPECT_EQ(panel->getChildByName("content")->getColor(), SkinDataBase::getCurColor(10)) << skinIndex;
        EXPECT_EQ(panel->getBackground()->getColor(), SkinDataBase::getCurColor(7)) << skinIndex;
    }
}

}  // namespace
