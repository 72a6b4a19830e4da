#pragma once

// The news page in the running world scene, against the market peer's news
// service: the real tables, pictures and face; the scene's other classes
// are fakes; the server clock and the peer's clock stand at a known instant
// and the history client starts afresh.

#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/QuoteSignIn.h"
#include "Classes/ShellFixture.h"
#include "Classes/WorldFakes.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/News/NewsNetManager.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "Classes/UIModule/News/NewsScrollView.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/NewsService.h"
#include "support/TempHome.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

// A JSON text as a document.
inline rapidjson::Document parse(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str());
    return document;
}

class NewsTest : public ShellTest {
protected:
    // 2025-01-09 23:40:00 UTC: 07:40 on the exchange's clock.
    static constexpr int64_t kNow = 1736466000;

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        ASSERT_NO_FATAL_FAILURE(loadRealTables());
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadSheet("flags"));
        ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        ASSERT_TRUE(overrideConfig(NewsNetManager::kUrlKey, m_peer.webAddress("")));
        ASSERT_TRUE(overrideConfig(CalendarNet::kAppIdKey, peers::NewsService::kAppId));
        CountryFlagTable::getInstance()->reload();
        SettingData::getInstance()->initItems();
        CalendarData::getInstance()->statusSelection = CalendarStatusSelection();
        CalendarData::getInstance()->clearDays();
        StockData::destroyInstance();
        SessionMgr::getInstance()->clearEvents();
        selectTimeZone(0);
        NetClient::init(3);
        NewsPanel::install();
        news()->reset();
        setServerTime(kNow - 1);
        m_peer.news().setClock([] { return kNow; });
    }

    void TearDown() override
    {
        news()->reset();
        WorldScene::destroyInstance();
        NetClient::release();
        // The picture cache is the process's: the downloads the rows asked
        // for go with the pool that carried them.
        InternetImageManager::getInstance()->clear();
        WidgetNeighbours::setNewsRows(nullptr);
        CalendarData::getInstance()->clearDays();
        StockData::destroyInstance();
        SessionMgr::getInstance()->clearEvents();
        selectTimeZone(0);
        resetServerTime();
        ShellTest::TearDown();
    }

    static NewsNetManager* news() { return NewsNetManager::getInstance(); }

    // The world scene standing, with the news page the program makes.
    NewsPanel* start()
    {
        MainScene* scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        WorldScene* world = WorldScene::getInstance();
        EXPECT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
        auto* panel = dynamic_cast<NewsPanel*>(world->getNewsPanel());
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    size_t pageRequests() { return m_peer.script().requests("news/history").size(); }
    std::string lastBound() { return m_peer.script().requests("news/history").back().body; }

    // The rows of the page, the load-more row first.
    static const std::vector<ScrollViewItem*>& rows(NewsPanel* panel) { return panel->getNewsList()->getItems(); }

    void script(peers::ScriptedAnswer::Fault fault, const std::string& body = "")
    {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        answer.message = body;
        m_peer.script().queueAnswer("news/history", answer);
    }

    peers::MarketPeer m_peer;
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    WorldFakes later;
};

// The same with a member signed in on the peer's quote gateway.
class NewsGatewayTest : public QuoteSignIn<NewsTest> {};
