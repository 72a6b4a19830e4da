/*
 * Drives FavoritesData, the singleton that keeps favourites, groups, history, price alerts and
 * calendar reminders, with fakes in place of its service, usage counter, notices and calendar
 * rows. A test changes a list and then checks the list itself, the requests sent, the notices
 * shown and sometimes the favourites file. Downloads run the other way: applyDownload takes the
 * records of one kind, and applyDownloadedLists turns the symbol lists among them into favourites,
 * history, group members and ranks. Whether the service's lists have arrived decides between
 * sending whole lists and single additions. As the store outlives the tests, SetUp empties it and
 * TearDown detaches the fakes.
 */
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "FavoritesTestSupport.h"
#include "StoreTestSupport.h"
#include "SymbolTestSupport.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The program's default favourites, two metals, a stock and 60 pairs for
// the limits.
std::vector<GeneratedSymbol> favoriteSymbols()
{
    // Prices and decimals matter to the alert tests: silver has 3 decimals and gold 2, which shows
    // in how their notices print the price.
    std::vector<GeneratedSymbol> symbols = {
        {"GOODS", "XAUUSD", "伦敦金", "1", 2, true, {}, 2350.0},
        {"GOODS", "XAGUSD", "伦敦银", "1", 3, true, {}, 28.5},
        {"NYF", "DXY", "美元指数", "1", 3, false, {}, 104.5},
        {"SH", "600000", "浦发银行", "1", 2, false, {}, 7.5},
    };
    for (const char* code : {"EURUSD", "GBPUSD", "USDJPY", "AUDUSD", "USDCHF", "USDCAD", "NZDUSD"})
        symbols.push_back({"NY$", code, code, "1", 5, false, {}, 1.0});
    // Codes run from P100 to P159. Sixty are enough to overrun both the group and the history
    // limit of 50.
    for (int i = 0; i < 60; ++i)
        symbols.push_back({"FXCM", "P" + std::to_string(100 + i), "pair" + std::to_string(i), "1", 4, false, {}, 1.0});
    return symbols;
}

std::string readFile(const std::string& path)
{
    // Read in binary so the comparison sees the bytes as written. A file that cannot be opened
    // gives an empty text.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FavoritesDataTest : public ::testing::Test {
protected:
    // The symbols are installed once for the whole suite, so the marks that tests leave on them,
    // such as indexes and ranks, have to be reset in SetUp.
    static void SetUpTestSuite()
    {
        loadRealTables();
        ASSERT_TRUE(installSymbolList(symbolListJson(favoriteSymbols())));
    }

    void SetUp() override
    {
        // The order matters: pending downloads are flushed before the lists are emptied, and the
        // fakes are attached only near the end, so requests caused by the cleaning do not show up
        // in a test's records. User id 0 and an empty folder keep the default favourites from
        // being filled in.
        LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
        UserData::getInstance()->setUserId(0);
        UserData::getInstance()->setUserDir("");
        store->applyDownloadedLists(); // drops whatever an earlier test left downloaded
        store->dropSymbolReferences();
        store->clearLists();
        // The service's lists came (empty): changes go up as whole lists.
        store->markDownloadReceived();
        store->applyDownloadedLists();
        store->clearWarnings();
        store->setDeleteTriggeredWarn(1);
        // The ids are collected first so that no reminder is removed while the reminders are being
        // walked.
        std::vector<int> reminderIds;
        for (const auto& [id, reminder] : store->getReminders().all())
            reminderIds.push_back(int(id));
        for (int id : reminderIds)
            store->removeCalenderWarring(id);
        StockData::getInstance()->resetFavoriteIndexes();
        StockData::getInstance()->resetHistoryIndexes();
        StockData::getInstance()->resetFavoriteRanks();
        // A file left by an earlier test would make the checks on its existence and contents
        // meaningless.
        std::filesystem::remove(FavoritesData::getFavoriteFilePath());
        store->setRequests(&requests);
        store->setAlertRequests(&alertRequests);
        store->setUsage(&usage);
        store->setNotices(&notices);
        store->setCalendarRows(&rows);
        CalendarData::getInstance()->clearDays();
    }

    void TearDown() override
    {
        // The fakes are members of the fixture and die with it, while the store lives on, so it
        // must not keep their addresses.
        store->setRequests(nullptr);
        store->setAlertRequests(nullptr);
        store->setUsage(nullptr);
        store->setNotices(nullptr);
        store->setCalendarRows(nullptr);
        CalendarData::getInstance()->clearDays();
        LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    }

    // An unknown key is reported as a failure, but the null is still returned and the test goes
    // on.
    static StockInfo* symbol(const std::string& key)
    {
        StockInfo* found = StockData::getInstance()->getStockInfo(key);
        EXPECT_NE(found, nullptr) << key;
        return found;
    }

    static StockInfo* pair(int i) { return symbol("P" + std::to_string(100 + i) + ".FXCM"); }

    static std::vector<std::string> keysOf(const std::vector<StockInfo*>& list)
    {
        std::vector<std::string> keys;
        for (const StockInfo* entry : list)
            keys.push_back(entry->fullKey);
        return keys;
    }

    // The last upload of the kind: key -> record, in payload order.
    std::vector<std::pair<std::string, std::string>> lastUpload(int kind) const
    {
        // Searched from the newest request backwards, as a test may cause several uploads of one
        // kind. Finding none is itself a failure, so an empty result is not mistaken for an empty
        // upload.
        for (auto it = requests.requests.rbegin(); it != requests.requests.rend(); ++it) {
            if (it->line == "upload " + std::to_string(kind))
                return payloadEntries(it->bytes);
        }
        ADD_FAILURE() << "no upload of kind " << kind;
        return {};
    }

    // Leaves the alert requests and the refreshed calendar rows as they are; tests that look at
    // those see everything since SetUp.
    void clearCalls()
    {
        requests.requests.clear();
        usage.events.clear();
        notices.shown.clear();
    }

    FavoritesData* store = FavoritesData::getInstance();
    FakeFavoritesRequests requests;
    FakeAlertRequests alertRequests;
    FakeFavoriteUsage usage;
    FakeStoreNotices notices;
    FakeCalendarRows rows;
};

// ---- favourites ----

TEST_F(FavoritesDataTest, AnAddedFavouriteComesFirstAndTheServiceGetsTheNewOrder)
{
    // The flag decides whether a toast is shown: of the two additions only the second asks for
    // one, and one toast is expected below.
    store->addFavorites(symbol("XAUUSD.GOODS"), false);
    store->addFavorites(symbol("XAGUSD.GOODS"), true);

    EXPECT_EQ(keysOf(store->getFavoriteList()), (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS"}));
    EXPECT_EQ(symbol("XAGUSD.GOODS")->favoriteIndex, 0);
    EXPECT_EQ(symbol("XAUUSD.GOODS")->favoriteIndex, 1);
    // Each record is the symbol's position in the list. Gold moves from 0 to 1 when silver goes in
    // front, so the second addition has to send both.
    const std::vector<std::pair<std::string, std::string>> expected = {{"XAGUSD.GOODS", u32(0)},
                                                                       {"XAUUSD.GOODS", u32(1)}};
    EXPECT_EQ(lastUpload(FavoritesData::KindFavorites), expected);
    EXPECT_EQ(usage.events, (std::vector<std::string>{"add XAUUSD.GOODS", "add XAGUSD.GOODS"}));
    EXPECT_EQ(notices.shown, std::vector<std::string>{"toast Spot Silver[XAGUSD]  added to favorites link addFavToGroup"});

    // The link asks for the group panel with the symbol and closes the toast.
    EventLog events({"onShowSelectGroupPanel"});
    ASSERT_TRUE(notices.link);
    notices.link();
    EXPECT_EQ(events.events, std::vector<std::string>{"onShowSelectGroupPanel"});
    EXPECT_EQ(notices.shown.back(), "closed");
}

TEST_F(FavoritesDataTest, AddingAFavouriteAgainChangesNothing)
{
    store->addFavorites(symbol("XAUUSD.GOODS"), false);
    store->addFavorites(symbol("XAGUSD.GOODS"), false);
    clearCalls();
    // Adding a favourite again counts as success but does not move it to the front, and the user
    // is told why nothing happened. A null symbol or an unknown code gives false.
    EXPECT_TRUE(store->addFavorites(symbol("XAUUSD.GOODS"), true));
    EXPECT_EQ(keysOf(store->getFavoriteList()), (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS"}));
    EXPECT_TRUE(requests.requests.empty());
    EXPECT_TRUE(usage.events.empty());
    EXPECT_EQ(notices.shown, std::vector<std::string>{"text Spot Gold[XAUUSD]  is already a favorite 5"});
    EXPECT_FALSE(store->addFavorites(nullptr, true));
    EXPECT_FALSE(store->addFavoritesByCode("NOPE.GOODS"));
}

TEST_F(FavoritesDataTest, RemovingReportsWhatReallyHappened)
{
    store->addFavorites(symbol("XAUUSD.GOODS"), false);
    clearCalls();
    EXPECT_EQ(store->removeFavorites(symbol("XAUUSD.GOODS"), true, true), 1);
    EXPECT_TRUE(store->getFavoriteList().empty());
    // A removal travels as a delete of the one key, not as an upload of the remaining list.
    EXPECT_EQ(requests.lines(), std::vector<std::string>{"delete 1 XAUUSD.GOODS"});
    EXPECT_EQ(notices.shown, std::vector<std::string>{"mini text Spot Gold[XAUUSD]  removed from favorites 5"});
    EXPECT_EQ(usage.events, std::vector<std::string>{"remove XAUUSD.GOODS"});
    EXPECT_NE(readFile(FavoritesData::getFavoriteFilePath()).find(R"("favorite": [])"), std::string::npos);

    // No favourite: nothing sent, written, shown or counted.
    std::filesystem::remove(FavoritesData::getFavoriteFilePath());
    clearCalls();
    EXPECT_EQ(store->removeFavorites(symbol("XAUUSD.GOODS"), false, true), 0);
    EXPECT_TRUE(requests.requests.empty());
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_TRUE(usage.events.empty());
    EXPECT_FALSE(std::filesystem::exists(FavoritesData::getFavoriteFilePath()));
}

TEST_F(FavoritesDataTest, TheFavouritesFileNamesEachSymbolAndTheDisplaySettings)
{
    // These settings end up in the favourites file next to the symbols. They belong to a
    // singleton, so they must not outlive this test.
    SettingData::getInstance()->inverColor.set(true);
    SettingData::getInstance()->skin.set(1);
    // The program's Chinese (0) is the floater's 1.
    SettingData::getInstance()->lang.set(0);
    os::MessageChannel floater;
    std::vector<uint32_t> received;
    // The channel has to be open before the first favourite is added, because the store signals
    // the floater after each change of the list.
    ASSERT_TRUE(floater.open(os::FLOATER_WINDOW_CLASS, [&](const os::ChannelMessage& message) {
        received.push_back(message.id);
        return int64_t(0);
    }));

    store->addFavorites(symbol("XAGUSD.GOODS"), false);
    store->addFavorites(symbol("DXY.NYF"), false);

    // The newest favourite is listed first, and the names are the Chinese ones although the
    // current language is English.
    EXPECT_EQ(readFile(FavoritesData::getFavoriteFilePath()),
              R"({"favorite": [{"cn": "美元指数", "code": "DXY", "decimal": 3, "exchange": "NYF"}, )"
              R"({"cn": "伦敦银", "code": "XAGUSD", "decimal": 3, "exchange": "GOODS"}], )"
              R"("inverseColor": true, "language": 1, "skin": 1})");
    // The messages arrive through the channel's poll, so the test waits for both, for about half a
    // second at most, instead of expecting them at once.
    for (int i = 0; i < 100 && received.size() < 2; ++i) {
        floater.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(received, (std::vector<uint32_t>{1026, 1026}));
    SettingData::getInstance()->initItems();
}

TEST_F(FavoritesDataTest, ListTypesSelectFavouritesByExchange)
{
    // Each addition goes to the front, so the expected lists run in the reverse of this order.
    for (const char* key : {"600000.SH", "EURUSD.NY$", "XAUUSD.GOODS", "DXY.NYF", "P100.FXCM"})
        store->addFavorites(symbol(key), false);
    std::vector<std::string> types;
    FavoritesData::getTypeNames(types);
    ASSERT_EQ(types, (std::vector<std::string>{"All", "Commodities", "Forex", "Stocks"}));
    // Several exchanges can share a type: FXCM, NYF and NY$ all count as Forex. Type names are
    // compared with their case, so "goods" selects nothing.
    const struct {
        const char* type;
        std::vector<std::string> keys;
    } cases[] = {
        {"All", {"P100.FXCM", "DXY.NYF", "XAUUSD.GOODS", "EURUSD.NY$", "600000.SH"}},
        {"Commodities", {"XAUUSD.GOODS"}},
        {"Forex", {"P100.FXCM", "DXY.NYF", "EURUSD.NY$"}},
        {"Stocks", {"600000.SH"}},
        {"goods", {}},
    };
    for (const auto& c : cases) {
        std::vector<StockInfo*> found;
        store->getStocksByType(c.type, found);
        EXPECT_EQ(keysOf(found), c.keys) << c.type;
        EXPECT_EQ(store->getStockCount(c.type), c.keys.size()) << c.type;
    }
}

// ---- groups ----

TEST_F(FavoritesDataTest, GroupsAreLimitedToTenWithNamesOfTheirOwn)
{
    // Ten groups are the limit. The upload gives each name its position in order of creation, so
    // g3 carries 3.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(store->newGroup("g" + std::to_string(i)));
    EXPECT_EQ(notices.shown.back(), "key NewGroupSuccess 5");
    const std::vector<std::pair<std::string, std::string>> names = lastUpload(FavoritesData::KindGroupNames);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[3], (std::pair<std::string, std::string>{"g3", u32(3)}));

    clearCalls();
    EXPECT_FALSE(store->newGroup("g10"));
    // One group is removed to get below the limit, so the refusals that follow are due to the
    // names. "Forex" is taken because it is the name of a built-in list type.
    store->removeGroup("g9", false, false);
    clearCalls();
    EXPECT_FALSE(store->newGroup("Forex"));
    EXPECT_FALSE(store->newGroup("g1"));
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"key GroupExist 5", "key GroupExist 5"}));
    EXPECT_TRUE(requests.requests.empty());
}

TEST_F(FavoritesDataTest, AGroupHoldsFiftyMembersNewestFirst)
{
    ASSERT_TRUE(store->newGroup("metals"));
    // Members go in at the front, so after this loop pair 49 comes first and pair 0 last.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(store->addToGroup("metals", pair(i), false, false));
    clearCalls();
    EXPECT_FALSE(store->addToGroup("metals", symbol("XAUUSD.GOODS"), true, true));
    EXPECT_EQ(notices.shown, std::vector<std::string>{"mini key limitGroupTip2 5"});
    EXPECT_TRUE(requests.requests.empty());

    // A member of the full group moves to the front.
    clearCalls();
    // The limit applies to new members only. Moving pair 10 keeps the count at 50 and puts pair 49
    // second, and the whole group is sent because its order has changed.
    EXPECT_TRUE(store->addToGroup("metals", pair(10), true, false));
    const std::vector<StockInfo*>& members = store->getGroupStocks("metals");
    ASSERT_EQ(members.size(), 50u);
    EXPECT_EQ(members[0], pair(10));
    EXPECT_EQ(members[1], pair(49));
    EXPECT_EQ(notices.shown, std::vector<std::string>{"text pair10[P110]  added to the group 5"});
    const std::vector<std::pair<std::string, std::string>> upload = lastUpload(FavoritesData::KindGroupMembers);
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(upload[0].first, "metals");
    EXPECT_EQ(readKeyListRecord(upload[0].second).front(), "P110.FXCM");
    EXPECT_EQ(readKeyListRecord(upload[0].second).size(), 50u);

    // The missing group is reported even though the call did not ask for a notice.
    EXPECT_FALSE(store->addToGroup("none", pair(1), false, false));
    EXPECT_EQ(notices.shown.back(), "key GroupNoExist 5");
}

TEST_F(FavoritesDataTest, RenamingAndRemovingAGroupSendNamesAndMembers)
{
    store->newGroup("a");
    store->newGroup("b");
    store->addToGroup("a", symbol("XAUUSD.GOODS"), false, false);
    store->addToGroup("b", symbol("XAGUSD.GOODS"), false, false);
    clearCalls();

    EXPECT_FALSE(store->renameGroup("a", "b")) << "two groups of one name would become one";
    EXPECT_EQ(notices.shown, std::vector<std::string>{"key GroupExist 5"});
    // The renamed group keeps its place and its members. Members are sent under their group's
    // name, so both kinds have to go up: the names as 6 and the members as 7.
    EXPECT_TRUE(store->renameGroup("a", "c"));
    EXPECT_EQ(store->getGroupNames(), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(store->isInGroup("c", symbol("XAUUSD.GOODS")));
    EXPECT_FALSE(store->isInGroup("a", symbol("XAUUSD.GOODS")));
    EXPECT_EQ(requests.lines(), (std::vector<std::string>{"upload 6", "upload 7"}));

    clearCalls();
    EXPECT_TRUE(store->removeGroup("c", false, true));
    // The second removal finds no such group: it returns false and adds no second notice.
    EXPECT_FALSE(store->removeGroup("c", false, true));
    EXPECT_EQ(notices.shown, std::vector<std::string>{"text Group \"c\" deleted 5"});
    // The remaining group moves up, so b is sent with position 0 instead of 1.
    EXPECT_EQ(lastUpload(FavoritesData::KindGroupNames),
              (std::vector<std::pair<std::string, std::string>>{{"b", u32(0)}}));
    EXPECT_EQ(lastUpload(FavoritesData::KindGroupMembers).size(), 1u);
}

TEST_F(FavoritesDataTest, RemovingEverywhereTakesTheSymbolOutOfEveryList)
{
    store->newGroup("a");
    store->addFavorites(symbol("XAUUSD.GOODS"), false);
    store->addToGroup("a", symbol("XAUUSD.GOODS"), false, false);
    clearCalls();
    EXPECT_TRUE(store->removeEverywhere(symbol("XAUUSD.GOODS"), true, false));
    EXPECT_FALSE(store->isInAnyList(symbol("XAUUSD.GOODS")));
    // The favourite goes as a single delete and the group as an upload of the members. The group
    // names are unchanged and are not sent. One notice covers both lists.
    EXPECT_EQ(requests.lines(), (std::vector<std::string>{"delete 1 XAUUSD.GOODS", "upload 7"}));
    EXPECT_EQ(notices.shown, std::vector<std::string>{"text Spot Gold[XAUUSD]  removed from the group 5"});

    clearCalls();
    EXPECT_FALSE(store->removeEverywhere(symbol("XAUUSD.GOODS"), true, false));
    EXPECT_TRUE(requests.requests.empty());
    EXPECT_TRUE(notices.shown.empty());
}

// ---- history ----

TEST_F(FavoritesDataTest, HistoryKeepsTheFiftyMostRecentOldestFirst)
{
    store->addHistory(pair(0));
    store->addHistory(pair(1));
    // A new symbol goes to the end without moving the others, so only its own record is sent, with
    // its position: 0 for the first and 1 for the second.
    EXPECT_EQ(requests.lines(), (std::vector<std::string>{"add 2 P100.FXCM", "add 2 P101.FXCM"}));
    EXPECT_EQ(requests.requests[1].bytes, u32(1));

    // Opening a listed symbol makes it the most recent.
    clearCalls();
    store->addHistory(pair(0));
    EXPECT_EQ(keysOf(store->getHistoryList()), (std::vector<std::string>{"P101.FXCM", "P100.FXCM"}));
    // Moving an entry changes the positions of others, so this time the whole list is sent.
    EXPECT_EQ(lastUpload(FavoritesData::KindHistory),
              (std::vector<std::pair<std::string, std::string>>{{"P101.FXCM", u32(0)}, {"P100.FXCM", u32(1)}}));

    // Fills the history to 50 entries: P101, P100, then P102 to P149. The next symbol pushes out
    // P101, which became the oldest when P100 was opened again.
    for (int i = 2; i < 50; ++i)
        store->addHistory(pair(i));
    clearCalls();
    store->addHistory(pair(50));
    const std::vector<StockInfo*>& history = store->getHistoryList();
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front(), pair(0)) << "P101 was the oldest";
    EXPECT_EQ(history.back(), pair(50));
    // The symbol that dropped out must lose its index, or it would still look like a history
    // entry.
    EXPECT_EQ(pair(1)->historyIndex, StockInfo::kUnranked);
    EXPECT_EQ(pair(50)->historyIndex, 49);
    EXPECT_EQ(lastUpload(FavoritesData::KindHistory).size(), 50u);
}

// ---- synchronisation ----

TEST_F(FavoritesDataTest, ADownloadAppliesOnlyTheKindsItHolds)
{
    store->addFavorites(symbol("XAUUSD.GOODS"), false);
    store->newGroup("a");
    store->addToGroup("a", symbol("XAGUSD.GOODS"), false, false);
    store->addHistory(pair(3));
    clearCalls();

    // Favourites and group members only; the favourites are local already,
    // so that kind is kept as it is.
    store->applyDownload(FavoritesData::KindFavorites, {{"DXY.NYF", positionRecord(0)}});
    store->applyDownload(FavoritesData::KindGroupMembers, {{"b", keyListRecord({"600000.SH", "GONE.SH"})}});
    store->applyDownloadedLists();

    // History was not part of the download and stays. The members are replaced as a whole: group a
    // loses its symbol, and b gets the one key that names a known symbol.
    EXPECT_EQ(keysOf(store->getFavoriteList()), std::vector<std::string>{"XAUUSD.GOODS"});
    EXPECT_EQ(keysOf(store->getHistoryList()), std::vector<std::string>{"P103.FXCM"});
    EXPECT_FALSE(store->isInGroup("a", symbol("XAGUSD.GOODS")));
    EXPECT_EQ(keysOf(store->getGroupStocks("b")), std::vector<std::string>{"600000.SH"});
    EXPECT_TRUE(requests.requests.empty());
}

TEST_F(FavoritesDataTest, DownloadedFavouritesComeBackInTheirOrder)
{
    UserData::getInstance()->setUserId(42);
    // The records are sorted by position, not by key. GONE.NYF shares position 1 with silver but
    // names no known symbol, so it is dropped and the other three close up.
    store->applyDownload(FavoritesData::KindFavorites, {{"XAUUSD.GOODS", positionRecord(2)},
                                                        {"DXY.NYF", positionRecord(0)},
                                                        {"GONE.NYF", positionRecord(1)},
                                                        {"XAGUSD.GOODS", positionRecord(1)}});
    store->applyDownloadedLists();
    EXPECT_EQ(keysOf(store->getFavoriteList()),
              (std::vector<std::string>{"DXY.NYF", "XAGUSD.GOODS", "XAUUSD.GOODS"}));
    // Applying a download must not send the same list back to the service.
    EXPECT_TRUE(requests.requests.empty());
    EXPECT_NE(readFile(FavoritesData::getFavoriteFilePath()).find("XAGUSD"), std::string::npos);
}

TEST_F(FavoritesDataTest, DownloadedHistoryKeepsItsRecencyOrder)
{
    std::map<std::string, std::string> entries;
    // 60 entries whose key order is not their age: the newest 50 stay,
    // oldest first.
    for (int i = 0; i < 60; ++i)
        entries["P" + std::to_string(159 - i) + ".FXCM"] = positionRecord(uint32_t(i * 3));
    store->applyDownload(FavoritesData::KindHistory, entries);
    store->applyDownloadedLists();
    const std::vector<StockInfo*>& history = store->getHistoryList();
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front()->fullKey, "P149.FXCM");
    EXPECT_EQ(history.back()->fullKey, "P100.FXCM");
    // The positions of the download have gaps of three, but the symbols are numbered anew from 0
    // to 49.
    EXPECT_EQ(history.front()->historyIndex, 0);
    EXPECT_EQ(history.back()->historyIndex, 49);
}

TEST_F(FavoritesDataTest, DownloadedGroupNamesTakeTheirPositions)
{
    // Entries are taken in key order, so x comes after b and replaces it at position 2. The record
    // of "cut" is too short to hold a position and is skipped.
    store->applyDownload(FavoritesData::KindGroupNames, {{"x", positionRecord(2)},
                                                         {"a", positionRecord(7)},
                                                         {"b", positionRecord(2)},
                                                         {"c", positionRecord(0)},
                                                         {"cut", "\x01"}});
    // A repeated position keeps the later name; the gap closes.
    EXPECT_EQ(store->getGroupNames(), (std::vector<std::string>{"c", "x", "a"}));

    std::map<std::string, std::string> many;
    // n10 gets position 11 and n21 position 0. The first ten names in key order, n10 to n19, are
    // taken before positions are compared; the lowest position among them is 2, that of n19, so it
    // comes first.
    for (int i = 0; i < 12; ++i)
        many["n" + std::to_string(10 + i)] = positionRecord(uint32_t(11 - i));
    store->applyDownload(FavoritesData::KindGroupNames, many);
    EXPECT_EQ(store->getGroupNames().size(), 10u);
    EXPECT_EQ(store->getGroupNames().front(), "n19");
}

TEST_F(FavoritesDataTest, AGroupRecordIsReadOnlyAsFarAsItGoes)
{
    // A count of 5 with two keys and half a third.
    std::string record = keyListRecord({"XAUUSD.GOODS", "DXY.NYF", "600000.SH"});
    // The first byte is the low byte of the count, so the record now claims five keys. Reading has
    // to stop at the end of the data and keep the two whole keys before it.
    record[0] = 5;
    record.resize(record.size() - 3);
    store->applyDownload(FavoritesData::KindGroupMembers, {{"g", record}});
    store->applyDownloadedLists();
    EXPECT_EQ(keysOf(store->getGroupStocks("g")), (std::vector<std::string>{"XAUUSD.GOODS", "DXY.NYF"}));
}

TEST_F(FavoritesDataTest, TheSymbolOrderComesBackAsRanks)
{
    CCmdPacket record;
    // The layout is a count of lists, then for each list its own count and keys. Here there are
    // two lists, with two keys and one.
    record.writeUInt16(2);
    record.writeUInt16(2);
    record.writeString8("XAGUSD.GOODS");
    record.writeString8("XAUUSD.GOODS");
    record.writeUInt16(1);
    record.writeString8("DXY.NYF");
    store->applyDownload(FavoritesData::KindUserSort,
                         {{"usersort", std::string(reinterpret_cast<const char*>(record.getData()),
                                                   size_t(record.getLength()))}});
    store->applyDownloadedLists();
    // A rank is the place within the symbol's own list, so silver and DXY both have 0. A symbol in
    // neither list stays unranked.
    EXPECT_EQ(symbol("XAGUSD.GOODS")->favoriteRank, 0);
    EXPECT_EQ(symbol("XAUUSD.GOODS")->favoriteRank, 1);
    EXPECT_EQ(symbol("DXY.NYF")->favoriteRank, 0);
    EXPECT_EQ(symbol("600000.SH")->favoriteRank, StockInfo::kUnranked);

    // And go up again as the store writes them.
    store->uploadFavoritesByType(FavoritesData::KindUserSort);
    const std::vector<std::pair<std::string, std::string>> upload = lastUpload(FavoritesData::KindUserSort);
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(upload[0].first, "usersort");
    std::vector<std::string> ranked;
    for (const std::vector<std::string>& list : readUserSortRecord(upload[0].second))
        ranked.insert(ranked.end(), list.begin(), list.end());
    EXPECT_EQ(ranked, (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS", "DXY.NYF"}));
}

TEST_F(FavoritesDataTest, TheDefaultsAreOnlyForAnEmptyListTheServiceGaveAndAreNotSent)
{
    // SetUp has already marked the service's lists as received, so what holds the defaults back
    // here is the user folder alone.
    store->applyDownloadedLists();
    EXPECT_TRUE(store->getFavoriteList().empty()) << "no user folder: no defaults";

    // A member signed in, but the service's lists have not come (the
    // settings download timed out): the user's own list may still come.
    UserData::getInstance()->setUserId(42);
    UserData::getInstance()->setLoginType(0);
    // Clearing the lists also takes back the mark that the service's lists were received, which
    // puts the store in the state of a download that has not come.
    store->clearLists();
    store->applyDownloadedLists();
    EXPECT_TRUE(store->getFavoriteList().empty());

    // They came, without favourites.
    store->markDownloadReceived();
    store->applyDownloadedLists();
    EXPECT_EQ(keysOf(store->getFavoriteList()),
              (std::vector<std::string>{"DXY.NYF", "EURUSD.NY$", "GBPUSD.NY$", "USDJPY.NY$", "AUDUSD.NY$",
                                        "USDCHF.NY$", "USDCAD.NY$", "NZDUSD.NY$"}));
    // All eight defaults are indexed in their fixed order, from 0 to 7.
    EXPECT_EQ(symbol("NZDUSD.NY$")->favoriteIndex, 7);
    EXPECT_NE(readFile(FavoritesData::getFavoriteFilePath()).find("NZDUSD"), std::string::npos);
    EXPECT_TRUE(requests.requests.empty()) << "the service's list stays the user's";
    // Favourites the program fills in are not counted as additions by the user.
    EXPECT_TRUE(usage.events.empty());

    // A visitor's lists are not kept by the service: the defaults at once.
    UserData::getInstance()->setLoginType(1);
    store->clearLists();
    store->applyDownloadedLists();
    // No download is marked as received after this clear: for login type 1 the defaults do not
    // wait for one.
    EXPECT_EQ(store->getFavoriteList().size(), 8u);
    EXPECT_TRUE(requests.requests.empty());
}

TEST_F(FavoritesDataTest, ALateDownloadBringsTheUsersListAndNothingIsSentOverIt)
{
    UserData::getInstance()->setUserId(42);
    UserData::getInstance()->setLoginType(0);
    store->clearLists();
    store->applyDownloadedLists();
    // Meanwhile the user adds a favourite: that one alone goes up.
    store->addFavorites(symbol("XAGUSD.GOODS"), false);
    // Sending the whole list now would replace the service's copy, which the store has not seen
    // yet, with this one symbol.
    ASSERT_EQ(requests.lines(), std::vector<std::string>{"add 1 XAGUSD.GOODS"});
    EXPECT_EQ(requests.requests[0].bytes, positionRecord(0));

    store->applyDownload(FavoritesData::KindFavorites,
                         {{"DXY.NYF", positionRecord(0)}, {"XAUUSD.GOODS", positionRecord(1)}});
    store->markDownloadReceived();
    store->applyDownloadedLists();
    // The downloaded list replaces the local one, so silver, added in the meantime, is no longer
    // in it, and nothing further is sent.
    EXPECT_EQ(keysOf(store->getFavoriteList()), (std::vector<std::string>{"DXY.NYF", "XAUUSD.GOODS"}));
    EXPECT_EQ(requests.requests.size(), 1u);

    // From now on the lists are the service's: a change sends the whole list,
    // and the download after a reconnect leaves the favourites alone.
    store->addFavorites(symbol("600000.SH"), false);
    EXPECT_EQ(lastUpload(FavoritesData::KindFavorites).size(), 3u);
    // Once the service's list has been taken over, a later download with a single favourite must
    // not shrink the three held here.
    store->applyDownload(FavoritesData::KindFavorites, {{"DXY.NYF", positionRecord(0)}});
    store->markDownloadReceived();
    store->applyDownloadedLists();
    EXPECT_EQ(store->getFavoriteList().size(), 3u);
}

TEST_F(FavoritesDataTest, ListenersHearOfAKindOnlyWhenTheServiceTookIt)
{
    std::vector<std::string> heard;
    // Each registration returns the next number, and listeners are called in the order they were
    // added.
    const int first = store->addChangeListener([&](int kind) { heard.push_back("1:" + std::to_string(kind)); });
    const int second = store->addChangeListener([&](int kind) { heard.push_back("2:" + std::to_string(kind)); });
    EXPECT_EQ(second, first + 1);

    // The first argument is the service's result, and only 1 counts as success. The calls with 5,
    // 0 and 2 must reach no listener.
    store->addFavoritesCallback(1, 2, "A.B");
    store->deleteFavoritesCallback(1, 3, "12");
    store->uploadFavoritesCallback(1, 7);
    store->addFavoritesCallback(5, 1, "A.B");
    store->deleteFavoritesCallback(0, 1, "A.B");
    store->uploadFavoritesCallback(2, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:2", "2:2", "1:3", "2:3", "1:7", "2:7"}));

    EXPECT_EQ(store->removeChangeListener(first), -1);
    heard.clear();
    store->uploadFavoritesCallback(1, 6);
    EXPECT_EQ(heard, std::vector<std::string>{"2:6"});
    // The listener refers to a local variable of this test, and the store outlives it, so it has
    // to be removed before the test returns.
    store->removeChangeListener(second);
}

TEST_F(FavoritesDataTest, UnknownKindsUploadNothing)
{
    store->uploadFavoritesByType(5);
    store->uploadFavoritesByType(0);
    EXPECT_TRUE(requests.requests.empty());
    // An empty list still goes: the service's copy must be emptied too.
    store->uploadFavoritesByType(FavoritesData::KindFavorites);
    EXPECT_EQ(requests.lines(), std::vector<std::string>{"upload 1"});
    EXPECT_EQ(requests.requests[0].bytes, u32(0));
}

// ---- price alerts ----

WarnInfo alertOf(const std::string& code, uint32_t warnId, int64_t more, int64_t less)
{
    WarnInfo record;
    record.code = code;
    record.warnId = warnId;
    record.userId = 77;
    record.more = more;
    record.less = less;
    // Runs after more and less have been filled in, because it brings the record's prices in line
    // with them.
    record.updatePrices();
    return record;
}

TEST_F(FavoritesDataTest, ATriggeredAlertIsShownUntilClosedAndDeleted)
{
    // Prices are held in millionths: 30125000 is 30.125 and 2300500000 is 2300.5. The notice
    // prints them with the symbol's decimals, so gold shows 2300.50. The unset side of each alert
    // does not appear.
    store->addWarning(alertOf("XAGUSD.GOODS", 5, 30125000, -WarnInfo::kPriceUnset));
    store->addWarning(alertOf("XAUUSD.GOODS", 6, WarnInfo::kPriceUnset, 2300500000));
    store->onWarningTriggered(5);
    store->onWarningTriggered(6);
    store->onWarningTriggered(99);
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"text Spot Silver(XAGUSD.GOODS) price alert reached: 30.125 -1",
                                                       "text Spot Gold(XAUUSD.GOODS) price alert reached: 2300.50 -1"}));
    // SetUp switched on the deletion of triggered alerts, so each one shown is also deleted at the
    // service under the record's user id. Id 99 belongs to no alert and causes nothing.
    EXPECT_EQ(alertRequests.calls, (std::vector<std::string>{"deleteWarns 77 5", "deleteWarns 77 6"}));
    EXPECT_EQ(store->findWarning(5)->state, 1);

    store->setDeleteTriggeredWarn(0);
    // Without a known symbol there is no name to show, but the alert is still marked as triggered.
    // With deletion switched off, no further request goes out.
    store->addWarning(alertOf("GONE.GOODS", 7, 1, 0));
    store->onWarningTriggered(7);
    EXPECT_EQ(store->findWarning(7)->state, 1);
    EXPECT_EQ(notices.shown.size(), 2u) << "no symbol, no notice";
    EXPECT_EQ(alertRequests.calls.size(), 2u);
}

// The notice's words follow the language; the symbol keeps the store's one
// name in both.
TEST_F(FavoritesDataTest, AnAlertNoticeIsWordedInTheLanguageInForce)
{
    struct Case {
        int language;
        const char* alert;
    };
    const Case cases[] = {
        {LanguageDataBase::kChinese, "text 伦敦银(XAGUSD.GOODS)触发预警，价格 30.125 -1"},
        {LanguageDataBase::kEnglish, "text Spot Silver(XAGUSD.GOODS) price alert reached: 30.125 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        LanguageDataBase::setCurLanguage(c.language);
        notices.shown.clear();
        // The same id is used in each round, so the alert already triggered has to go before a
        // fresh one is added.
        store->clearWarnings();
        store->addWarning(alertOf("XAGUSD.GOODS", 5, 30125000, -WarnInfo::kPriceUnset));
        store->onWarningTriggered(5);
        ASSERT_EQ(notices.shown.size(), 1u);
        EXPECT_EQ(notices.shown[0], c.alert);
    }
}

TEST_F(FavoritesDataTest, AlertsAreKeptBySymbolAndId)
{
    store->addWarning(alertOf("XAGUSD.GOODS", 5, 1, 0));
    store->addWarning(alertOf("XAUUSD.GOODS", 5, 1, 0));
    EXPECT_EQ(store->getWarnings().size(), 2u);
    EXPECT_TRUE(store->hasWarning(symbol("XAUUSD.GOODS")));
    EXPECT_FALSE(store->hasWarning(symbol("DXY.NYF")));
    // The next id is one above the highest in use: both alerts have 5, so it is 6.
    EXPECT_EQ(store->nextWarnId(), 6u);
    // A separate record with other prices is enough to remove an alert, since the match is by
    // symbol and id. The alert with the same id on gold stays and moves up to position 0.
    WarnInfo gone = alertOf("XAGUSD.GOODS", 5, 0, 0);
    store->removeWarning(&gone);
    store->removeWarning(nullptr);
    ASSERT_EQ(store->getWarnings().size(), 1u);
    EXPECT_EQ(store->getWarnings()[0].code, "XAUUSD.GOODS");
    EXPECT_EQ(store->getWarnings()[0].listPosition, 0u);
}

// ---- calendar reminders ----

constexpr uint32_t kReminderRelease = 1772713800; // 2026-03-05 12:30:00 on the calendar's clock

TEST_F(FavoritesDataTest, AReminderTravelsAsKindThree)
{
    store->addCalenderWarring(4711, kReminderRelease, 900, "CPI");
    ASSERT_EQ(requests.lines(), std::vector<std::string>{"add 3 4711"});
    // The record holds the id, the time of the reminder rather than of the release, a 16-bit
    // length with the low byte first, and the text. The length bytes need an explicit size because
    // the second one is NUL.
    EXPECT_EQ(requests.requests[0].bytes, u32(4711) + u32(kReminderRelease - 900) + std::string("\x03\x00", 2) + "CPI");
    // 900 seconds before 12:30 is 12:15.
    EXPECT_EQ(store->getCalenderWarringTime(4711), "12:15");

    store->uploadFavoritesByType(FavoritesData::KindReminders);
    EXPECT_EQ(lastUpload(FavoritesData::KindReminders),
              (std::vector<std::pair<std::string, std::string>>{{"4711", requests.requests[0].bytes}}));

    clearCalls();
    // An id without a reminder sends no delete.
    store->removeCalenderWarring(4712);
    EXPECT_TRUE(requests.requests.empty());
    store->removeCalenderWarring(4711);
    EXPECT_EQ(requests.lines(), std::vector<std::string>{"delete 3 4711"});
    EXPECT_EQ(store->getCalenderWarringTime(4711), "");
}

TEST_F(FavoritesDataTest, ADueReminderIsShownClearedAndDeleted)
{
    std::vector<CalendarDataItem> day(1);
    day[0].dataId = 4711;
    day[0].title = "CPI";
    CalendarData::getInstance()->setDataOfDay("2026-03-05", day);
    // Marks the calendar item as well, so that there is something to clear when the reminder falls
    // due.
    CalendarData::getInstance()->setDataRemindTime(4711, kReminderRelease - 600);
    store->addCalenderWarring(4711, kReminderRelease, 600, "CPI");
    store->addCalenderWarring(4800, kReminderRelease + 3600, 600, "GDP");
    clearCalls();

    // The reminder's time is on the calendar's clock, so the offset is taken off to get server
    // time. The server clock reads one second above the value set: -2 leaves it a second short of
    // the due time, and -1 reaches it exactly.
    setServerTime(int64_t(kReminderRelease - 600 - CalendarReminders::kClockOffset) - 2);
    store->checkCalenderWarrings();
    EXPECT_TRUE(notices.shown.empty());

    setServerTime(int64_t(kReminderRelease - 600 - CalendarReminders::kClockOffset) - 1);
    store->checkCalenderWarrings();
    // The notice gives the time of the release, 12:30, not that of the reminder, 12:20.
    EXPECT_EQ(notices.shown, std::vector<std::string>{"text CPI\nReleased at 03/05 12:30:00 5"});
    EXPECT_EQ(rows.refreshed, std::vector<int>{4711});
    EXPECT_EQ(requests.lines(), std::vector<std::string>{"delete 3 4711"});
    EXPECT_TRUE(CalendarData::getInstance()->findDataItem(4711)->remindTime.empty());
    // The other release is an hour later, at 13:30, so its reminder is for 13:20 and must survive
    // this check.
    EXPECT_EQ(store->getCalenderWarringTime(4800), "13:20") << "the later one waits";
    // The clock is process-wide, so later tests must not run on the time set here.
    resetServerTime();
}

TEST_F(FavoritesDataTest, ADueReminderNamesItsItemAsTheCalendarReadsNow)
{
    // Set in English; by the time it is due the user reads Chinese and the
    // calendar holds what it asked for in Chinese (or does not hold it).
    struct Case {
        const char* what;
        bool releaseHeld;
        bool eventHeld;
        const char* shown;
    };
    const Case cases[] = {
        {"a held release", true, false, "美国12月消费者物价指数"},
        {"a held event", false, true, "美联储主席讲话"},
        {"nothing held", false, false, "United States Dec CPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with an empty calendar, or the item of the round before would still
        // supply the name.
        CalendarData::getInstance()->clearDays();
        LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
        store->addCalenderWarring(4711, kReminderRelease, 600, "United States Dec CPI");
        LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
        // Releases and events are looked up by the same id, one giving its title and the other its
        // content. With neither held, the text saved with the reminder is shown.
        if (c.releaseHeld) {
            std::vector<CalendarDataItem> day(1);
            day[0].dataId = 4711;
            day[0].title = c.shown;
            CalendarData::getInstance()->setDataOfDay("2026-03-05", day);
        }
        if (c.eventHeld) {
            std::vector<CalendarEventItem> day(1);
            day[0].id = 4711;
            day[0].content = c.shown;
            CalendarData::getInstance()->setEventsOfDay("2026-03-05", day);
        }
        // Drops the record of the addition, so the delete is the one request left to compare.
        clearCalls();
        setServerTime(int64_t(kReminderRelease - 600 - CalendarReminders::kClockOffset));
        store->checkCalenderWarrings();
        EXPECT_EQ(notices.shown, std::vector<std::string>{std::string("text ") + c.shown + "\n将于03/05 12:30:00公布 5"});
        // The record went up with the text it was set with: nothing changes it.
        EXPECT_EQ(requests.lines(), std::vector<std::string>{"delete 3 4711"});
    }
    resetServerTime();
}

TEST_F(FavoritesDataTest, DownloadedRemindersMarkTheCalendar)
{
    std::vector<CalendarDataItem> day(1);
    day[0].dataId = 31;
    CalendarData::getInstance()->setDataOfDay("2026-03-06", day);
    CCmdPacket record;
    CalendarReminder reminder;
    reminder.eventId = 31;
    reminder.time = kReminderRelease;
    reminder.text = "PMI";
    // The store's own writer builds the record, so this test does not depend on the byte layout.
    CalendarReminders::writeRecord(record, reminder);
    setServerTime(int64_t(kReminderRelease) - 101);
    store->applyDownload(FavoritesData::KindReminders,
                         {{"31", std::string(reinterpret_cast<const char*>(record.getData()),
                                             size_t(record.getLength()))}});
    // Reminders take effect with applyDownload itself, without a call to applyDownloadedLists, and
    // the calendar item held for the id gets its time at once.
    EXPECT_EQ(store->getCalenderWarringTime(31), "12:30");
    EXPECT_EQ(CalendarData::getInstance()->findDataItem(31)->remindTime, "12:30");
    resetServerTime();
}

}  // namespace
