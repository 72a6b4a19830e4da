#pragma once

#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/ShellFixture.h"
#include "Classes/NetModule/NetFakes.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "engine/core/UserDefault.h"
#include "support/GeneratedSymbolList.h"
#include "support/TempHome.h"
#include "support/ZoneGuard.h"

#include <string>
#include <vector>

// The height of a row of the trading lists, in points.
inline constexpr unsigned kRowHeight = 50;

// The demo account's store and rules over the main window's event
// dispatcher, with the real texts and skins, the notices recorded, a member
// signed in and no symbol list; times in UTC unless a test says otherwise.
class TransactionTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRealTables());
        NetNeighbours::setNotices(&notices);
        UserData::getInstance()->resetUser();
        UserData::getInstance()->setLoginType(0);
        SettingData::getInstance()->initItems();
        StockData::destroyInstance();
        store()->resetForTests();
        TransactionManager::getInstance()->resetDefaults();
        for (int tag = 0; tag < 3; ++tag)
            engine::UserDefault::getInstance()->setStringForKey(
                TransactionManager::getInstance()->GetTransactionDefaultHandsKey(tag).c_str(), "");
    }

    void TearDown() override
    {
        store()->resetForTests();
        StockData::destroyInstance();
        NetNeighbours::setNotices(nullptr);
        UserData::getInstance()->resetUser();
        SettingData::getInstance()->initItems();
        ShellTest::TearDown();
    }

    static OrderRecordManager* store() { return OrderRecordManager::getInstance(); }

    static void loadSymbols() { ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2)))); }

    // A filled buy of one hand of gold, opened at the time (ms).
    static DemoOrderReport report(const std::string& id, uint8_t status, int64_t openTime = 1709632800000)
    {
        DemoOrderReport r;
        r.orderId = id;
        r.clientOrderId = "c" + id;
        r.code = "XAUUSD";
        r.exchange = "GOODS";
        r.price = 2000;
        r.hands = 1;
        r.side = 'B';
        r.valueA = 1;
        r.orderTime = openTime;
        r.price2 = 2000;
        r.status = status;
        r.valueE = 100;
        return r;
    }

    // The trade notices as "<kind> <title>".
    std::vector<std::string> tradeTitles() const
    {
        std::vector<std::string> titles;
        for (const FakeNotices::TradeNotice& notice : notices.tradeNotices)
            titles.push_back(std::to_string(notice.kind) + " " + notice.texts[0]);
        return titles;
    }

    ZoneGuard zone{"UTC"};
    FakeNotices notices;
};

// The same in the running main scene with its world scene and popup layer,
// the pictures and the main face loaded.
class TransactionPanelTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
    }

    // Frames that start what the last ones scheduled, then the seconds.
    void advance(float seconds)
    {
        scheduler()->update(0);
        scheduler()->update(0);
        scheduler()->update(seconds);
    }

    engine::Scene* scene = nullptr;
    WorldScene* world = nullptr;
};
