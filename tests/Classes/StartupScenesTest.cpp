#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/Quorvan.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/TempHome.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using engine::Size;

// What start-up makes: the main scene with the background layer (the
// first scene), the world scene and the popup layer (the connecting stage,
// in its order or another), and the popups' makers, which may come before
// or after the layer.
enum class Step { MainScene, WorldScene, PopupLayer, Popups };

std::string name(Step step)
{
    switch (step) {
    case Step::MainScene:
        return "main scene";
    case Step::WorldScene:
        return "world scene";
    case Step::PopupLayer:
        return "popup layer";
    case Step::Popups:
        return "popups";
    }
    return "";
}

class StartupScenesTest : public ShellTest, public testing::WithParamInterface<std::array<Step, 4>> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        ShellNeighbours::setPopups(nullptr);
        ShellNeighbours::setChartPopups(nullptr);
        NetClient::init(1);
        Quorvan::InitServices();
    }

    void TearDown() override
    {
        WorldScene::destroyInstance();
        PopupLayer::destroyInstance();
        MainScene::destroyInstance();
        engine::AsyncTaskPool::destroyInstance();
        NetClient::release();
        ShellTest::TearDown();
    }

    void run(Step step)
    {
        switch (step) {
        case Step::MainScene: {
            // As the first scene: the main scene with its background layer,
            // running.
            MainScene* scene = MainScene::getInstance();
            scene->addChild(BackgroundLayer::getInstance(), 0);
            director->pushScene(scene);
            director->drawScene();
            break;
        }
        case Step::WorldScene:
            m_world = WorldScene::getInstance();
            MainScene::getInstance()->addChild(m_world);
            break;
        case Step::PopupLayer:
            m_layer = PopupLayer::getInstance();
            MainScene::getInstance()->addChild(m_layer);
            break;
        case Step::Popups:
            ShellNeighbours::setPopups(&fakes.popups);
            ShellNeighbours::setChartPopups(&fakes.chartPopups);
            break;
        }
    }

    WorldFakes later;
    WorldScene* m_world = nullptr;
    PopupLayer* m_layer = nullptr;
};

TEST_P(StartupScenesTest, NothingTheRunningProgramNeedsIsMissing)
{
    std::string order;
    for (Step step : GetParam()) {
        order += name(step) + ", ";
        run(step);
    }
    SCOPED_TRACE(order);
    scheduler()->update(0);
    MainScene* mainScene = MainScene::getInstance();
    ASSERT_NE(m_world, nullptr);
    ASSERT_NE(m_layer, nullptr);
    EXPECT_EQ(m_world->getParent(), mainScene);
    EXPECT_EQ(m_layer->getParent(), mainScene);

    // Every neighbour that a class of the program fills is filled, and by
    // that class; the others wait for classes that come later.
    struct Slot {
        const char* name;
        const void* actual;
        const void* expected;
    };
    const Slot slots[] = {
        {"the widget kit's world", WidgetNeighbours::world(), static_cast<WidgetWorld*>(m_world)},
        {"the main window's tooltip", WidgetNeighbours::mainTips(), mainScene->getTips()},
        {"the gateways' scene", NetNeighbours::scene(), static_cast<GatewayScene*>(m_world)},
        {"the gateways' popup layer", NetNeighbours::popups(), static_cast<GatewayPopups*>(m_layer)},
        {"the widget kit's popup layer", WidgetNeighbours::popupLayer(), static_cast<WidgetPopupLayer*>(m_layer)},
        {"the settings download", NetNeighbours::settingsDownload(),
         static_cast<SettingsDownloadStage*>(BackgroundLayer::getInstance())},
        {"the trade gateway", NetNeighbours::trade(), static_cast<TradeGateway*>(CHandleTransactionMsg::getInstance())},
        {"the user-data requests", NetNeighbours::userData(), static_cast<UserDataRequests*>(UserDataNet::getInstance())},
        {"the session reports", NetNeighbours::reporter(), static_cast<SessionReporter*>(SessionMgr::getInstance())},
        {"the bank account", TradeNeighbours::bank(), static_cast<BankAccountManager*>(BusinessManager::getInstance())},
        // The loading overlay, the toasts and dialogs, the chart panes, the
        // demo account, the ranking, the mini window, the pickers and the
        // news rows come with their own classes.
        {"the loading overlay", NetNeighbours::loading(), nullptr},
        {"the quote charts", QuoteNeighbours::charts(), nullptr},
        {"the demo orders", TradeNeighbours::orders(), nullptr},
        {"the mini window", WidgetNeighbours::miniWindow(), &later.mini},
    };
    for (const Slot& slot : slots)
        EXPECT_EQ(slot.actual, slot.expected) << slot.name;

    // The settings store reaches the world scene: a new time zone redraws
    // the panes.
    fakes.charts.calls.clear();
    SettingData::getInstance()->setTimeZone(2);
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"refreshAllWindows"});

    // Both follow the window's size; the world scene re-skins with the rest.
    ReSizeNode::notifyAll(900, 700);
    EXPECT_EQ(m_world->getContentSize(), Size(900, 700));
    EXPECT_EQ(m_layer->getContentSize(), Size(900, 700));
    SkinDataBase::getInstance()->setCurSkin(1);
    SkinNode::applySkinToAll();
    const engine::Color3B& clear = SkinDataBase::getInstance()->getCurSkinColor()[6];
    EXPECT_EQ(director->getRendererForView(mainView)->getClearColor(),
              engine::Color4F(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f));
    SkinDataBase::getInstance()->setCurSkin(0);

    // The popups of the layer, whenever their makers came.
    ASSERT_NE(m_layer->getChartMenu(), nullptr);
    for (engine::Node* kept : {static_cast<engine::Node*>(m_layer->getAddStockPanel()), m_layer->getChartMenu()->getNode(),
                               static_cast<engine::Node*>(m_layer->getEarlyWarningPanel())}) {
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getParent(), m_layer);
    }
    EXPECT_EQ(fakes.chartPopups.menusMade, 1);
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::AlertList), 1u);

    // A popup of the layer takes the world scene's keys and dims under it
    // while it shows.
    m_world->setSceneInputEnabled(true);
    PopuPanelBase* alerts = m_layer->getEarlyWarningPanel();
    alerts->showPanel();
    EXPECT_FALSE(m_world->isInputEnabled());
    EXPECT_TRUE(m_layer->getDimmer()->isVisible());
    alerts->hidePanel();
    EXPECT_TRUE(m_world->isInputEnabled());
    EXPECT_FALSE(m_layer->getDimmer()->isVisible());

    // The close button asks the world scene, which confirms.
    windowEvent("glview_window_onClose");
    ASSERT_EQ(shownDialogs().size(), 1u);
    EXPECT_EQ(messageOf(shownDialogs()[0]), "Leave Quorvan?");
}

std::vector<std::array<Step, 4>> startupOrders()
{
    std::array<Step, 4> steps = {Step::MainScene, Step::WorldScene, Step::PopupLayer, Step::Popups};
    std::vector<std::array<Step, 4>> orders;
    auto at = [&steps](Step step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
    do {
        // The main scene is the first scene: it runs before the connecting
        // stage puts anything into it. The popups' makers come at any time.
        if (at(Step::MainScene) < at(Step::WorldScene) && at(Step::MainScene) < at(Step::PopupLayer))
            orders.push_back(steps);
    } while (std::next_permutation(steps.begin(), steps.end()));
    return orders;
}

INSTANTIATE_TEST_SUITE_P(Orders, StartupScenesTest, testing::ValuesIn(startupOrders()));

}  // namespace
