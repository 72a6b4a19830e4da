#pragma once

#include "ChartFakes.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/ShellFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/KLineBar.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/GeneratedSymbolList.h"

#include <memory>
#include <string>
#include <vector>

// Chart panes in the running main scene over a real GL window, with the
// pictures, the main face, the real skins and texts and the made-up symbol
// list; the parts of a pane that come later are fakes.
class ChartTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRealTables());
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        ASSERT_NO_FATAL_FAILURE(parts->makeTabs());
        // The K-line view's shading and loading marker.
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/lineTypeBg.png"));
        ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/loadingLeft.png"));
        SettingData::getInstance()->initItems();
        UserData::getInstance()->resetUser();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2))));
        WorldNeighbours::setLayouts(ChartLayoutBinder::getInstance());
        scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        scheduler()->update(0);
    }

    void TearDown() override
    {
        WorldNeighbours::setCharts(nullptr);
        WorldNeighbours::setLayouts(nullptr);
        // The panes go before the fakes they point at.
        const std::vector<ChartWindow*> panes = ChartWindow::registry();
        for (ChartWindow* pane : panes)
            pane->removeFromParent();
        parts.reset();
        ShellTest::TearDown();
    }

    static StockInfo* symbol(const std::string& code) { return StockData::getInstance()->getStockInfo(code); }

    // The world scene of a window of the size, with the manager's pool of
    // nine panes and no favourites (layouts fill from the default symbols);
    // files go to the writable folder.
    void enterWorldScene(const std::string& writable, float width, float height)
    {
        engine::FileUtils::getInstance()->setWritablePath(writable);
        FavoritesData::getInstance()->clearLists();
        WorldNeighbours::setCharts(ChartWindowManager::getInstance());
        director->setWinSizeForView(mainView, width, height);
        world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scheduler()->update(0);
        world->onWindowResized(width, height);
    }

    // A pane in the scene, in use, showing nothing yet.
    ChartWindow* newPane(float width = 800, float height = 500)
    {
        ChartWindow* pane = ChartWindow::create("", "", engine::Size(width, height));
        scene->addChild(pane, ChartWindowManager::kPaneZOrder);
        return pane;
    }

    // A pane in use showing gold, laid out at 800 x 500.
    ChartWindow* goldPane()
    {
        ChartWindow* pane = newPane();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
        pane->layoutChildren(800, 500);
        return pane;
    }

    // Bars a minute apart from the time, their prices rising from 2300.
    static void fill(ChartWindow* pane, int count, uint32_t firstTime = 1700000040)
    {
        std::vector<KLineBar> bars;
        for (int i = 0; i < count; ++i) {
            KLineBar bar;
            bar.time = firstTime + uint32_t(60 * i);
            bar.open = bar.high = bar.low = bar.close = 2300 + float(i);
            bars.push_back(bar);
        }
        pane->getStore().setAllHours(true);
        pane->onKLineList(bars);
    }

    // Whether the button's normal image is the sprite frame of the name.
    static bool shows(const PanelButton* button, const char* frame)
    {
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return image != nullptr &&
               image->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    // The keys of the notifications in the stack, oldest first.
    static std::vector<std::string> notices()
    {
        std::vector<std::string> keys;
        if (RemindManagerPanel::exists())
            for (RemindPanel* remind : RemindManagerPanel::getInstance()->getReminds())
                keys.push_back(remind->getKey());
        return keys;
    }

    // Frames that start what the last ones scheduled, then the seconds.
    void advance(float seconds)
    {
        scheduler()->update(0);
        scheduler()->update(0);
        scheduler()->update(seconds);
    }

    std::unique_ptr<FakeChartParts> parts = std::make_unique<FakeChartParts>();
    engine::Scene* scene = nullptr;
    WorldScene* world = nullptr;
};
