#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WirePrice.h"
#include "Classes/NetModule/AlertViews.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/NetModule/WarnMessages.h"
#include "GatewayFixture.h"
#include "peers/market/AlertService.h"
#include "peers/market/PricePath.h"
#include "peers/market/UserDataService.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <rapidjson/document.h>

namespace {

class RecordingAlertViews : public AlertViews, public GatewayPopups {
public:
    void postUpdateRanking(int) override {}
    void updateEarlyWarning(int kind, int result, const std::string&, int64_t) override
    {
        add("panels " + std::to_string(kind) + " " + std::to_string(result));
    }
    void initWarnLines() override { add("initLines"); }
    void updateWarnLines(const WarnInfo& alert) override { add("updateLines " + alert.code); }
    void removeWarnLines(const std::vector<uint32_t>& ids) override
    {
        add("removeLines " + std::to_string(ids.size()));
    }
    void onWarnTriggered(const WarnInfo& alert) override
    {
        add("triggered " + alert.code + " " + std::to_string(alert.warnId));
    }

    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    void add(const std::string& call) { calls.push_back(call); }
    std::vector<std::string> calls;
};

// The program's user services against the market peer: the real dispatcher,
// HTTP pool, stores and handlers; only the panels above them are fakes.
class UserServicesPeerTest : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        ConfigDataBase::setUserDataUrl(m_peer.webAddress(peers::UserDataService::kPath));
        // The symbol list, unless the store has it (another case may have
        // replaced the store).
        StockData* store = StockData::getInstance();
        if (store->getStockInfo("XAUUSD.GOODS") == nullptr) {
            const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
            ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), false) && store->installParsedList());
        }
        FavoritesData* favorites = FavoritesData::getInstance();
        favorites->dropSymbolReferences();
        favorites->clearLists();
        favorites->clearWarnings();
        favorites->setWarningsLoaded(0);
        SessionMgr::getInstance()->clearEvents();
        SettingData::getInstance()->initItems();
        // A request of an earlier case stays in flight for good once its
        // pool is gone, and holds back every later one of its kind.
        UserDataNet::getInstance()->dropRequests();
        registerUserServices();
        WarnMessages::getInstance()->setViews(&m_alertViews);
        NetNeighbours::setPopups(&m_alertViews);
    }

    void TearDown() override
    {
        WarnMessages::getInstance()->setViews(nullptr);
        NetNeighbours::setPopups(nullptr);
        GatewayTest::TearDown();
    }

    uint32_t userId() { return m_peer.script().findAccount(kAccount)->userId; }

    // The messages of an opcode that reached the peer's quote gateway.
    std::vector<std::string> gatewayBodies(uint16_t opcode)
    {
        std::vector<std::string> bodies;
        for (const GatewayPeer::Record& record : m_peer.quoteGateway().records()) {
            if (record.kind == GatewayPeer::Record::Data && record.bytes.size() >= 2 &&
                uint16_t(uint8_t(record.bytes[0]) | uint8_t(record.bytes[1]) << 8) == opcode)
                bodies.push_back(record.bytes.substr(2));
        }
        return bodies;
    }

    RecordingAlertViews m_alertViews;
};

// The peer is one exchange: the quotes it pushes and the prices it checks
// alerts against follow one path. An alert set above the price shown fires
// with the pushed quote that crosses it, not before.
TEST_F(UserServicesPeerTest, AnAlertFiresWhenThePushedQuotesCrossIt)
{
    FakeScene& quotes = m_fakes.scene;
    signIn();
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(runFramesUntil([&] { return favorites->getWarningsLoaded() == 1; })) << "the list came at login";
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS"});
    ASSERT_TRUE(runFramesUntil([&] { return quotes.lastOf("XAUUSD.GOODS") != nullptr; }));

    // Where gold's path goes from here, on a clock held still: the first
    // step that rises above the price shown now, and an alert half way up to
    // it.
    const GeneratedSymbol* gold = m_peer.board().find("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    const int64_t time = m_peer.prices().time();
    m_peer.prices().setClock([time] { return time; });
    const uint64_t now = m_peer.prices().step();
    const int64_t shown = m_peer.board().lastPrice(*gold, now, time);
    EXPECT_EQ(quotes.lastOf("XAUUSD.GOODS")->last, wirePriceToFloat(shown));
    uint64_t rise = now + 1;
    while (m_peer.board().lastPrice(*gold, rise, time) <= shown && rise < now + 100)
        ++rise;
    const int64_t risen = m_peer.board().lastPrice(*gold, rise, time);
    ASSERT_GT(risen, shown);
    WarnInfo alert;
    alert.code = "XAUUSD.GOODS";
    alert.warnId = favorites->nextWarnId();
    alert.more = shown + (risen - shown + 1) / 2;
    alert.less = -WarnInfo::kPriceUnset;
    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
    ASSERT_TRUE(runFramesUntil([&] { return favorites->findWarning(alert.warnId) != nullptr; }));

    // The steps below the alert show their prices and trigger nothing; the
    // step that crosses it is shown and triggers it.
    const std::string trigger = "triggered XAUUSD.GOODS " + std::to_string(alert.warnId);
    for (uint64_t step = now + 1; step <= rise; ++step) {
        SCOPED_TRACE(step);
        const size_t pushed = quotes.advancesOf("XAUUSD.GOODS");
        m_peer.prices().move();
        const float price = wirePriceToFloat(m_peer.board().lastPrice(*gold, step, time));
        ASSERT_TRUE(runFramesUntil([&] {
            return quotes.advancesOf("XAUUSD.GOODS") > pushed && quotes.lastOf("XAUUSD.GOODS")->last == price;
        }));
        if (step < rise) {
            EXPECT_FALSE(m_alertViews.has(trigger));
        }
    }
    ASSERT_TRUE(runFramesUntil([&] { return m_alertViews.has(trigger); }));
    EXPECT_EQ(favorites->findWarning(alert.warnId)->state, 1);
    // The store asks the server to delete the triggered alert, which confirms.
    ASSERT_TRUE(runFramesUntil([&] { return m_alertViews.has("removeLines 1"); }));
    EXPECT_TRUE(m_peer.alerts().alerts(kAccount).empty());
}

TEST_F(UserServicesPeerTest, TheLastAlertDeletedIsOnlyThatAlert)
{
    signIn();
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(runFramesUntil([&] { return favorites->getWarningsLoaded() == 1; }));
    WarnInfo alert;
    alert.code = "XAGUSD.GOODS";
    alert.warnId = 3;
    alert.more = 40000000;
    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
    ASSERT_TRUE(runFramesUntil([&] { return favorites->findWarning(3) != nullptr; }));
    // Another device set an alert this client has not heard of.
    peers::PeerAlert other;
    other.warnId = 4;
    other.code = "XAGUSD.GOODS";
    other.more = 50000000;
    m_peer.alerts().add(kAccount, other);
    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kClearAlerts);
    ASSERT_TRUE(runFramesUntil([&] { return m_alertViews.has("removeLines 1"); }));
    const std::vector<peers::PeerAlert> left = m_peer.alerts().alerts(kAccount);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].warnId, 4u);
}

// A refused set keeps nothing on either side; the next set is accepted.
TEST_F(UserServicesPeerTest, AScriptedRefusalOfASetKeepsNothing)
{
    signIn();
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(runFramesUntil([&] { return favorites->getWarningsLoaded() == 1; }));
    m_peer.script().queueResult(peers::AlertService::kWarn, 3);
    WarnInfo alert;
    alert.code = "XAGUSD.GOODS";
    alert.warnId = 5;
    alert.more = 40000000;
    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
    ASSERT_TRUE(runFramesUntil([&] { return m_alertViews.has("panels 2 3"); }));
    EXPECT_EQ(favorites->findWarning(5), nullptr);
    EXPECT_TRUE(m_peer.alerts().alerts(kAccount).empty());
    EXPECT_FALSE(m_alertViews.has("updateLines XAGUSD.GOODS"));

    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
    ASSERT_TRUE(runFramesUntil([&] { return m_alertViews.has("panels 2 1"); }));
    EXPECT_NE(favorites->findWarning(5), nullptr);
    EXPECT_EQ(m_peer.alerts().alerts(kAccount).size(), 1u);
}

TEST_F(UserServicesPeerTest, TheUsersListsAndSettingsComeBackAfterSignIn)
{
    const uint32_t user = userId();
    m_peer.userData().setSettings(user, R"({"skin": 1, "lang": 0})", 12);
    m_peer.userData().setList(user, FavoritesData::KindFavorites,
                              {{"XAGUSD.GOODS", positionRecord(1)}, {"EURUSD.FXCM", positionRecord(0)}});
    m_peer.userData().setList(user, FavoritesData::KindGroupNames, {{"metals", positionRecord(0)}});
    m_peer.userData().setList(user, FavoritesData::KindGroupMembers, {{"metals", keyListRecord({"XAUUSD.GOODS"})}});
    signIn();
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.called("setUserSettingsReady 1"); }));
    EXPECT_EQ(SettingData::getInstance()->getVersion(), 12);
    EXPECT_EQ(SettingData::getInstance()->skin.get(), 1);
    FavoritesData* favorites = FavoritesData::getInstance();
    EXPECT_EQ(favorites->getGroupNames(), std::vector<std::string>{"metals"});
    favorites->applyDownloadedLists();
    ASSERT_EQ(favorites->getFavoriteList().size(), 2u);
    EXPECT_EQ(favorites->getFavoriteList()[0]->fullKey, "EURUSD.FXCM");
    EXPECT_EQ(favorites->getFavoriteList()[1]->fullKey, "XAGUSD.GOODS");
    ASSERT_EQ(favorites->getGroupStocks("metals").size(), 1u);
    EXPECT_EQ(favorites->getGroupStocks("metals")[0]->fullKey, "XAUUSD.GOODS");
}

// The first download fails and the settings download's time limit lets
// the connect sequence go on: the world scene applies the lists with none
// downloaded. The download that comes later brings the user's own list, and
// the service's copy is never replaced by the defaults.
TEST_F(UserServicesPeerTest, ADownloadAfterTheTimeLimitRestoresTheUsersList)
{
    const uint32_t user = userId();
    const std::map<std::string, std::string> stored = {{"XAGUSD.GOODS", positionRecord(1)},
                                                       {"EURUSD.FXCM", positionRecord(0)}};
    m_peer.userData().setList(user, FavoritesData::KindFavorites, stored);
    peers::ScriptedAnswer fault;
    fault.fault = peers::ScriptedAnswer::HttpError;
    m_peer.script().queueAnswer("userdata/all-download", fault);
    FavoritesData* favorites = FavoritesData::getInstance();
    signIn();
    ASSERT_TRUE(runFramesUntil([&] { return m_peer.script().requests("userdata/all-download").size() == 1; }));

    // The time limit: the local settings are ready, the lists applied.
    m_fakes.scene.setUserSettingsReady(true);
    favorites->applyDownloadedLists();
    EXPECT_TRUE(favorites->getFavoriteList().empty());

    // The download asked again after its wait: the user's list.
    ASSERT_TRUE(runFramesUntil(
        [&] {
            return std::count(m_fakes.scene.calls.begin(), m_fakes.scene.calls.end(), "setUserSettingsReady 1") == 2;
        },
        1.0f));
    favorites->applyDownloadedLists();
    std::vector<std::string> keys;
    for (const StockInfo* symbol : favorites->getFavoriteList())
        keys.push_back(symbol->fullKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"EURUSD.FXCM", "XAGUSD.GOODS"}));
    EXPECT_EQ(m_peer.userData().list(user, FavoritesData::KindFavorites), stored);
    EXPECT_TRUE(m_peer.script().requests("userdata/favorite-upload").empty());
    EXPECT_TRUE(m_peer.script().requests("userdata/favorite-add").empty());
}

TEST_F(UserServicesPeerTest, ChangesReachTheServiceAndAFailureIsRetried)
{
    signIn();
    const uint32_t user = userId();
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.called("setUserSettingsReady 1"); }));
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->applyDownloadedLists(); // nothing came: the defaults, as far as the symbols know them

    peers::ScriptedAnswer fault;
    fault.fault = peers::ScriptedAnswer::HttpError;
    m_peer.script().queueAnswer("userdata/favorite-upload", fault);
    const size_t uploadsBefore = m_peer.script().requests("userdata/favorite-upload").size();
    favorites->addFavorites(StockData::getInstance()->getStockInfo("XAUUSD.GOODS"), false);
    // The failed upload goes again after its wait: frames of a second each.
    ASSERT_TRUE(runFramesUntil(
        [&] { return m_peer.script().requests("userdata/favorite-upload").size() >= uploadsBefore + 2; }, 1.0f));
    ASSERT_TRUE(runFramesUntil([&] { return UserDataNet::getInstance()->queue().pending("favorite:1") == 0; }));
    const std::map<std::string, std::string> stored = m_peer.userData().list(user, FavoritesData::KindFavorites);
    ASSERT_EQ(stored.count("XAUUSD.GOODS"), 1u);
    EXPECT_EQ(stored.at("XAUUSD.GOODS"), positionRecord(0));

    SettingData::getInstance()->grid.set(false);
    UserDataNet::getInstance()->requestSettingChange(false);
    ASSERT_TRUE(runFramesUntil([&] { return SettingData::getInstance()->getVersion() == 1; }));
    EXPECT_NE(m_peer.userData().settings(user).find(R"("grid":false)"), std::string::npos);
}

TEST_F(UserServicesPeerTest, TheSessionReportAndUsageEventsReachTheGateway)
{
    signIn();
    ASSERT_TRUE(runFramesUntil([&] { return !gatewayBodies(CMD_SESSION_INFO).empty(); }));
    MsgPacket report;
    const std::string body = gatewayBodies(CMD_SESSION_INFO)[0];
    report.loadBytes(body.data(), uint32_t(body.size()));
    std::string text;
    report.readString(text);
    rapidjson::Document json;
    json.Parse(text.c_str());
    ASSERT_TRUE(json.IsObject()) << text;
    EXPECT_EQ(json["uid"].GetUint(), userId());
    EXPECT_STREQ(json["accountType"].GetString(), "register");
    EXPECT_EQ(json.MemberCount(), 11u);

    for (int i = 0; i < 5; ++i)
        SessionMgr::getInstance()->addFuncEvent("calendar");
    ASSERT_TRUE(runFramesUntil([&] { return !gatewayBodies(CMD_SESSION_EVENTS).empty(); }));
    EXPECT_EQ(uint8_t(gatewayBodies(CMD_SESSION_EVENTS)[0][0]), 5);
}

}  // namespace
