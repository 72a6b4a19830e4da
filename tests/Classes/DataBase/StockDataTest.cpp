/*
 * Runs the StockData store through its life: parsing a compressed symbol list, installing it,
 * querying it and replacing it while other objects still refer to its records. A new list takes
 * effect in two steps: parseSymbleList prepares it, possibly on a worker thread, and
 * installParsedList makes it current. The fixture installs the small kList before each test, so
 * expected keys and counts can be worked out from that document. The store is a singleton whose
 * data news outlive a list change, which is why those tests count relative to what is there.
 * Favourite lists and label bindings hold raw record pointers and are watched across such changes.
 */
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/DataBase/FavoriteSymbolLists.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/StockData.h"
#include "SymbolTestSupport.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

// Registered during static initialisation because googletest wants its environments before
// RUN_ALL_TESTS; googletest takes ownership of the object and deletes it.
const testing::Environment* const kHome = testing::AddGlobalTestEnvironment(new TempHome);

// A small list: two types with groups claiming by "exchange-ntype", a
// repeated full key, symbols with and without decimals, a Chinese name.
const char* const kList = R"json({
  "all_type": [
    {"name": "goods", "recommand": ["XAUUSD.GOODS"], "list": [
      {"showname": "Metals", "icon": "m.png", "exchange": ["GOODS-1"], "subclass": ["Gold", "Silver"]},
      {"showname": "Everything", "exchange": ["GOODS-1", "SH-1", "FXCM-1"]}
    ]},
    {"name": "stock", "list": [
      {"showname": "Shanghai", "exchange": ["SH-1"]},
      {"showname": "Indices", "exchange": ["SH-10"]}
    ]}
  ],
  "all_exchange": [{"cn": "Goods", "name": "GOODS"}, {"cn": "Shanghai", "name": "SH"}, {"cn": "FX", "name": "FXCM"}],
  "curexchange": {"EUR": "EURUSD.FXCM", "JPY": "USDJPY.FXCM"},
  "all_stock": [
    {"exchange": "GOODS", "code": "XAUUSD", "cn": "伦敦金", "ntype": "1", "decimal": 2, "is_trade": 1, "subclass": [0]},
    {"exchange": "GOODS", "code": "XAGUSD", "cn": "Silver spot", "ntype": "1", "decimal": 3, "subclass": [1, 7]},
    {"exchange": "SH", "code": "600000", "cn": "浦发银行", "ntype": "1", "is_trade": 1},
    {"exchange": "SH", "code": "000001", "cn": "上证指数", "ntype": "10", "decimal": 0},
    {"exchange": "FXCM", "code": "EURUSD", "cn": "Heating Oil June", "ntype": "1", "decimal": 5.9, "is_trade": 1},
    {"exchange": "GOODS", "code": "XAUUSD", "cn": "Gold again", "ntype": "1", "effect": 3},
    {"exchange": "ICBCM", "code": "Au(T+D)", "cn": "黄金延期", "ntype": "1", "is_trade": 1}
  ]
})json";

// Stands in for the lists of history and favourite symbols. They hold plain pointers to records
// owned by the store, so the store has to call dropSymbolReferences when those records go; the
// counter shows how often it did.
class FakeFavorites : public FavoriteSymbolLists {
public:
    const std::vector<StockInfo*>& getHistoryList() const override { return history; }
    const std::vector<StockInfo*>& getFavoriteList() const override { return favorites; }
    void dropSymbolReferences() override
    {
        ++drops;
        favorites.clear();
        history.clear();
    }

    std::vector<StockInfo*> history;
    std::vector<StockInfo*> favorites;
    int drops = 0;
};

class StockDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tables come first, since the tests expect values configured in them, such as the
        // effect and default subscription of XAUUSD.GOODS, besides those of the list.
        loadRealTables();
        ASSERT_TRUE(installSymbolList(kList));
        store = StockData::getInstance();
    }
    // A FakeFavorites is a local of its test body and is gone by now; clearing the pointer keeps
    // the store from calling it during the next install.
    void TearDown() override { StockData::setFavoriteLists(nullptr); }

    // Keeps order and repeats, so a duplicate record shows up as a second equal key in the
    // expected lists.
    std::vector<std::string> keysOf(const std::vector<StockInfo*>& symbols)
    {
        std::vector<std::string> keys;
        for (const StockInfo* symbol : symbols)
            keys.push_back(symbol->fullKey);
        return keys;
    }

    StockData* store = nullptr;
};

TEST_F(StockDataTest, RecordsFromTheDocument)
{
    StockInfo* gold = store->getStockInfo("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->name, "伦敦金");
    EXPECT_EQ(gold->pinyin, "LDJ");
    EXPECT_TRUE(gold->isTrade);
    EXPECT_EQ(gold->listIndex, 0);
    // Both "Metals" and "Everything" claim GOODS-1, and the later one in the document wins.
    EXPECT_EQ(gold->typeName, "Everything") << "the last group that claims it";
    EXPECT_EQ(gold->effect, 2) << "configured in inverseDataName";
    EXPECT_TRUE(gold->defaultSubscribed) << "configured in subscribeCode";

    EXPECT_EQ(store->getStockInfo("600000.SH")->decimals, 2) << "no decimal member";
    EXPECT_EQ(store->getStockInfo("000001.SH")->getPriceFormat(), "%g");
    EXPECT_EQ(store->getStockInfo("EURUSD.FXCM")->decimals, 5) << "truncated";
    EXPECT_EQ(store->getStockInfo("600000.SH")->currency, "");
    EXPECT_EQ(store->getStockInfo("UNKNOWN.SH"), nullptr);

    // The second record of a key is the first one's duplicate and gets its quotes.
    ASSERT_EQ(gold->duplicates.size(), 1u);
    StockInfo* again = gold->duplicates[0];
    EXPECT_EQ(again->name, "Gold again");
    QuoteRecord quote;
    quote.last = 2400;
    quote.preClose = 2300;
    // The change is derived from the previous close before the quote is handed over; applyQuote
    // then passes it to the record of the key and to its duplicates.
    quote.deriveChange(quote.preClose);
    EXPECT_TRUE(store->applyQuote("XAUUSD.GOODS", quote));
    EXPECT_EQ(gold->quote.last, 2400);
    EXPECT_EQ(again->quote.last, 2400);
    EXPECT_FALSE(store->applyQuote("NOPE.GOODS", quote));

    EXPECT_EQ(store->getExchangeOf("XAGUSD.GOODS")->cn, "Goods");
    // The duplicate counts as a symbol of its own here: XAUUSD, XAGUSD and XAUUSD again make 3.
    EXPECT_EQ(store->getExchangeOf("XAGUSD.GOODS")->symbols.size(), 3u);
    // An exchange the document forgot gets a record of its own.
    ASSERT_NE(store->getExchangeOf("Au(T+D).ICBCM"), nullptr);
    // The document lists three exchanges with indexes 0 to 2, so the added one gets 3.
    EXPECT_EQ(store->getExchangeOf("Au(T+D).ICBCM")->index, 3);
}

TEST_F(StockDataTest, TypesGroupsAndSubclasses)
{
    const auto* types = store->getAllStockType();
    ASSERT_NE(types, nullptr);
    // One fixed type with the history and favourite groups comes first, followed by the document's
    // "goods" and "stock".
    ASSERT_EQ(types->size(), 3u);
    const StockType& fixed = *(*types)[0];
    EXPECT_EQ(fixed.name, LanguageDataBase::getText("history_favorite"));
    ASSERT_EQ(fixed.groups.size(), 2u);
    EXPECT_EQ(fixed.groups[0]->showName, store->getHistoryTypeName());
    EXPECT_EQ(fixed.groups[1]->showName, store->getFavoriteTypeName());
    EXPECT_EQ(store->getHistoryGroup(), fixed.groups[0].get());
    EXPECT_EQ((*types)[1]->recommend, std::vector<std::string>{"XAUUSD.GOODS"});

    // SH-1 claims ntype 1 only, never ntype 10.
    EXPECT_EQ(keysOf(store->findGroup("stock", "Shanghai")->symbols), std::vector<std::string>{"600000.SH"});
    EXPECT_EQ(keysOf(store->findGroup("stock", "Indices")->symbols), std::vector<std::string>{"000001.SH"});
    EXPECT_EQ(store->findGroup("stock", "Metals"), nullptr) << "in another type";

    std::vector<std::string> names;
    store->getGroupSubclasses("goods", "Metals", names);
    EXPECT_EQ(names, (std::vector<std::string>{"Gold", "Silver"}));
    const StockData::SubclassMap map = store->getSubclassMap("goods", "Metals");
    // "all" holds the group's symbols with the duplicate. The second XAUUSD has no subclass
    // member, so it is missing under "Gold"; XAGUSD names subclasses 1 and 7, and as the group has
    // just two, only index 1 leads to a name.
    EXPECT_EQ(keysOf(map.at("all")), (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS", "XAUUSD.GOODS"}));
    EXPECT_EQ(keysOf(map.at("Gold")), std::vector<std::string>{"XAUUSD.GOODS"});
    EXPECT_EQ(keysOf(map.at("Silver")), std::vector<std::string>{"XAGUSD.GOODS"}) << "index 7 is skipped";
}

TEST_F(StockDataTest, GroupSymbolsRankedFirst)
{
    FakeFavorites favorites;
    StockData::setFavoriteLists(&favorites);
    std::vector<StockInfo*> symbols;
    ASSERT_TRUE(store->getGroupSymbols("goods", "Everything", "", symbols));
    // Without ranks the group keeps document order. 000001.SH is absent because its ntype is 10
    // and the group claims SH-1.
    EXPECT_EQ(keysOf(symbols), (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS", "600000.SH",
                                                          "EURUSD.FXCM", "XAUUSD.GOODS"}));
    ASSERT_TRUE(store->setFavoriteRank("EURUSD.FXCM", 0));
    ASSERT_TRUE(store->setFavoriteRank("600000.SH", 1));
    ASSERT_TRUE(store->getGroupSymbols("goods", "Everything", "", symbols));
    // The ranked symbols move to the front by rank, 0 before 1, and the others follow in their
    // earlier order. The result replaces the vector's old content instead of being added to it.
    EXPECT_EQ(keysOf(symbols), (std::vector<std::string>{"EURUSD.FXCM", "600000.SH", "XAUUSD.GOODS",
                                                          "XAGUSD.GOODS", "XAUUSD.GOODS"}));
    EXPECT_FALSE(store->getGroupSymbols("goods", "Everything", "No such", symbols));

    StockInfo* silver = store->getStockInfo("XAGUSD.GOODS");
    StockInfo* gold = store->getStockInfo("XAUUSD.GOODS");
    // Silver stands first in the list but has favoriteIndex 1, gold has 0: the group must come out
    // by index, not by position in the favourites vector.
    favorites.history = {silver};
    favorites.favorites = {silver, gold};
    silver->favoriteIndex = 1;
    gold->favoriteIndex = 0;
    ASSERT_TRUE(store->getGroupSymbols(LanguageDataBase::getText("history_favorite"), store->getFavoriteTypeName(),
                                       "", symbols));
    EXPECT_EQ(symbols, (std::vector<StockInfo*>{gold, silver}));
    EXPECT_EQ(store->getGroupSymbolCount(*store->getFavoriteGroup()), 2u);
    EXPECT_EQ(store->getGroupSymbolCount(*store->getHistoryGroup()), 1u);
    // Group counts include duplicates: two different metals and the repeated XAUUSD make 3.
    EXPECT_EQ(store->getGroupSymbolCount(*store->findGroup("goods", "Metals")), 3u);
    store->resetFavoriteRanks();
    store->resetFavoriteIndexes();
    EXPECT_EQ(silver->favoriteIndex, StockInfo::kUnranked);
}

TEST_F(StockDataTest, TradableSymbolsAndTheConversionTable)
{
    std::vector<StockInfo*> symbols;
    std::vector<ExchangeInfo*> exchanges;
    store->getTradableStocks(symbols, exchanges);
    // The second XAUUSD has no is_trade and stays out. Au(T+D).ICBCM does have is_trade 1 but is
    // not expected either; its exchange is the one missing from all_exchange.
    EXPECT_EQ(keysOf(symbols), (std::vector<std::string>{"XAUUSD.GOODS", "600000.SH", "EURUSD.FXCM"}));
    ASSERT_EQ(exchanges.size(), 3u);
    EXPECT_EQ(exchanges[1]->name, "SH");

    CurExchangeEntry entry;
    ASSERT_TRUE(store->findCurExchange("EUR", entry));
    EXPECT_EQ(entry.value, "EURUSD.FXCM");
    // The flag is false for EUR, which comes first in its pair EURUSD, and true for JPY, which
    // comes second in USDJPY.
    EXPECT_FALSE(entry.flag);
    ASSERT_TRUE(store->findCurExchange("JPY", entry));
    EXPECT_TRUE(entry.flag);
    EXPECT_FALSE(store->findCurExchange("GBP", entry));
}

TEST_F(StockDataTest, SearchByCodeNameInitialsAndLettersInOrder)
{
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    } const cases[] = {
        {"XAU", {"XAUUSD.GOODS"}},          // code (the duplicate is not in the key order)
        {"LDJ", {"XAUUSD.GOODS"}},          // pinyin initials of the Chinese name
        {"HJYQ", {"Au(T+D).ICBCM"}},        // 黄金延期
        {"SILVER", {"XAGUSD.GOODS"}},       // upper-cased name
        {"HJ", {"EURUSD.FXCM", "Au(T+D).ICBCM"}}, // H before J in "HEATING OIL JUNE"; initials HJYQ
        {"ZZZ", {}},
    };
    for (const Case& c : cases) {
        StockData::SearchCursor cursor;
        // A search runs from a cursor that getSearchStart sets to the beginning; searchStocks
        // advances it and reports through atEnd whether symbols are left. These few symbols fit
        // into one call.
        ASSERT_TRUE(store->getSearchStart(cursor));
        std::vector<StockInfo*> found;
        bool atEnd = false;
        const int count = store->searchStocks(c.text, cursor, found, atEnd);
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(count, int(found.size()));
        EXPECT_EQ(keysOf(found), c.keys) << c.text;
    }
}

TEST_F(StockDataTest, ASearchOverManySymbolsTakesSeveralCalls)
{
    ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols())));
    StockData::SearchCursor cursor;
    ASSERT_TRUE(store->getSearchStart(cursor));
    std::vector<StockInfo*> found;
    bool atEnd = false;
    int calls = 0;
    while (!atEnd) {
        // The calls share one cursor and one result vector, so the hit must survive the calls that
        // find nothing. With 2,000 symbols per call, 4,529 take 2,000 + 2,000 + 529.
        store->searchStocks("XAUUSD", cursor, found, atEnd);
        ++calls;
    }
    EXPECT_EQ(calls, 3) << "4,529 symbols, 2,000 per call";
    EXPECT_EQ(keysOf(found), std::vector<std::string>{"XAUUSD.GOODS"});
    // A cursor that has reached the end stays there: another call finds nothing and does not start
    // over.
    EXPECT_EQ(store->searchStocks("XAUUSD", cursor, found, atEnd), 0);

    // A cursor of a list that a newer one replaced is at its end.
    ASSERT_TRUE(store->getSearchStart(cursor));
    ASSERT_TRUE(installSymbolList(kList));
    // Reset to false so that the true checked below can come from nothing but this call.
    atEnd = false;
    EXPECT_EQ(store->searchStocks("X", cursor, found, atEnd), 0);
    EXPECT_TRUE(atEnd);
}

TEST_F(StockDataTest, FavouriteKeysPerExchangeUntilTheFirstUnranked)
{
    // The ranks 3 and 5 leave gaps on purpose: the order counts, not the numbers. XAGUSD comes out
    // before XAUUSD although the document has them the other way round.
    ASSERT_TRUE(store->setFavoriteRank("XAGUSD.GOODS", 3));
    ASSERT_TRUE(store->setFavoriteRank("XAUUSD.GOODS", 5));
    ASSERT_FALSE(store->setFavoriteRank("NOPE.SH", 1));
    CCmdPacket stream;
    stream.initEmpty();
    ASSERT_TRUE(store->writeFavoriteKeys(stream));
    CCmdPacket read;
    read.initWithBuffer(stream.getData(), stream.getLength(), false);
    // The layout is an exchange count, then per exchange a key count followed by its keys. Here
    // that is 4, then 2 with two keys, then three zeros.
    ASSERT_EQ(read.readUInt16(), 4u) << "GOODS, SH, FXCM and the forgotten ICBCM";
    // Ranking XAUUSD.GOODS reaches the first record of that key; its duplicate stays unranked and
    // ends the exchange's list.
    ASSERT_EQ(read.readUInt16(), 2u) << "the goods list holds 3, the third is unranked";
    EXPECT_EQ(read.readString8(), "XAGUSD.GOODS");
    EXPECT_EQ(read.readString8(), "XAUUSD.GOODS");
    EXPECT_EQ(read.readUInt16(), 0u) << "an exchange whose first symbol is unranked";
    EXPECT_EQ(read.readUInt16(), 0u);
    EXPECT_EQ(read.readUInt16(), 0u);
    // The cursor at the very end proves that nothing follows the four lists, and readFailed that
    // nothing was read beyond them.
    EXPECT_EQ(read.getCursor(), read.getLength());
    EXPECT_FALSE(read.readFailed());
}

TEST_F(StockDataTest, PhaseResetOnceATime)
{
    TestNode label;
    store->addStateLabel("600000.SH", label.get());
    ASSERT_TRUE(store->setMarketState("600000.SH", "E"));
    EXPECT_TRUE(label->isVisible());
    // A time other than the stored phase time clears the states and hides their labels. The call
    // also stores that time, so passing getPhaseTime() further down counts as a repeat.
    store->clearPhaseState(store->getPhaseTime() + 100);
    EXPECT_EQ(store->getStockInfo("600000.SH")->marketState, "");
    EXPECT_FALSE(label->isVisible());

    ASSERT_TRUE(store->setMarketState("600000.SH", "E"));
    store->clearPhaseState(store->getPhaseTime());
    EXPECT_EQ(store->getStockInfo("600000.SH")->marketState, "E") << "the same time again changes nothing";
    // The label is a local of this test and is taken out of the store before it is destroyed.
    store->removeStateLabel("600000.SH", label.get());
    EXPECT_FALSE(store->setMarketState("NOPE.SH", "E"));
}

TEST_F(StockDataTest, DataNewsFromTheNewsFlash)
{
    std::vector<std::string> texts(11, "x");
    // News from earlier tests may still be in the singleton, so the size is compared with this
    // value; it also goes into the id below to make it a new one.
    const size_t before = store->getDataNews().size();
    store->addDataNewsFromFlash(100, texts);
    EXPECT_EQ(store->getDataNews().size(), before) << "11 texts are too few";

    // Twelve texts are the least that is accepted. Index 2 is the title, 3 to 5 are the three
    // figures, 9 is the extra text and 11 the id; the "2" at index 6 gives both star and
    // importance.
    texts = {"0", "1", "CPI", "3.1", "3.0", "3.2", "2", "1", "8", "US", "10", "id-" + std::to_string(before)};
    store->addDataNewsFromFlash(100, texts);
    store->addDataNewsFromFlash(200, texts);
    ASSERT_EQ(store->getDataNews().size(), before + 1) << "a repeated id is ignored";
    const DataNewsItem& item = store->getDataNews().back();
    // Still 100, not 200: the repeated id neither adds an item nor overwrites the first one.
    EXPECT_EQ(item.time, 100);
    EXPECT_EQ(item.title, "CPI");
    EXPECT_EQ(item.text, LanguageDataBase::getTextByIndex("begin", 1) + "3.1" +
                             LanguageDataBase::getTextByIndex("expect", 1) + "3.0" +
                             LanguageDataBase::getTextByIndex("actual", 1) + "3.2");
    EXPECT_EQ(item.kind, "1");
    EXPECT_EQ(item.star, 2);
    EXPECT_EQ(item.importance, 2);
    EXPECT_EQ(item.extra, "US");
}

TEST_F(StockDataTest, DataNewsFromTheCalendar)
{
    CalendarDataItem release;
    // Starts high and adds the current number of news, which keeps the ids apart from those of
    // other news in the store.
    release.indicatorId = 900000 + int(store->getDataNews().size());
    release.title = "Nonfarm payrolls";
    release.previous = "150K";
    release.consensus = "180K";
    release.actual = "210K";
    release.area = "US";
    struct Case {
        int result;
        int star;
        const char* kind;
        uint8_t cappedStar;
    } const cases[] = {{1, 5, "0", 3}, {2, 2, "1", 2}, {0, 1, "2", 1}, {3, 3, "2", 3}};
    for (const Case& c : cases) {
        // A new id per case is needed, since a known id is ignored and back() would then still
        // show the item of the case before.
        ++release.indicatorId;
        release.result = c.result;
        release.star = c.star;
        store->addDataNewsFromCalendar(1700000000, release);
        const DataNewsItem& item = store->getDataNews().back();
        EXPECT_EQ(item.id, std::to_string(release.indicatorId));
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.star, c.cappedStar);
        EXPECT_EQ(item.importance, uint8_t(c.star));
    }
    const DataNewsItem& item = store->getDataNews().back();
    EXPECT_EQ(item.time, 1700000000);
    EXPECT_EQ(item.title, "Nonfarm payrolls");
    EXPECT_EQ(item.extra, "US");
    EXPECT_EQ(item.text, LanguageDataBase::getTextByIndex("begin", 1) + "150K" +
                             LanguageDataBase::getTextByIndex("expect", 1) + "180K" +
                             LanguageDataBase::getTextByIndex("actual", 1) + "210K");
    const size_t count = store->getDataNews().size();
    // The later time does not matter: the id alone decides whether an item is a repeat.
    store->addDataNewsFromCalendar(1700000100, release);
    EXPECT_EQ(store->getDataNews().size(), count) << "the same id again";
}

// ---- parsing

TEST_F(StockDataTest, DamagedOrCutListsFailAndLeaveTheStoreAsItWas)
{
    // Five inputs fail at different stages: a flipped byte and a missing tail spoil the packed
    // data, while the others unpack well but hold unfinished JSON, an array instead of an object,
    // or text after the closing brace.
    const Bytes good = compressed(kList);
    Bytes damaged = good;
    damaged[good.size() / 2] ^= 0x55;
    const Bytes cut(good.begin(), good.begin() + long(good.size() - 9));
    const Bytes notJson = compressed("{\"all_stock\": [");
    const Bytes notAnObject = compressed("[1, 2]");
    const Bytes trailing = compressed(std::string(kList) + " x");

    for (const Bytes* bytes : std::vector<const Bytes*>{&damaged, &cut, &notJson, &notAnObject, &trailing}) {
        EXPECT_FALSE(store->parseSymbleList(bytes->data(), bytes->size(), false)) << bytes->size();
        // A failed parse must leave no half-built list behind that a later install would make
        // current.
        EXPECT_FALSE(store->installParsedList()) << "nothing waits";
    }
    EXPECT_FALSE(store->parseSymbleList(nullptr, 0, false));
    // The list installed by the fixture still answers after all six refusals.
    EXPECT_NE(store->getStockInfo("XAUUSD.GOODS"), nullptr);
}

// A few hundred packed bytes that open 200,000 arrays: the list is refused
// on the worker that parses it, whose stack the nesting would overflow.
TEST_F(StockDataTest, AListNestedTooDeepIsRefused)
{
    const Bytes deep = compressed(std::string(200000, '['));
    // Guards the premise of the test: the packed size gives no hint of the nesting, so the refusal
    // has to come from the depth itself.
    ASSERT_LT(deep.size(), 1000u);
    // Starts as true so that the expected false can come only from the worker's assignment.
    bool parsed = true;
    std::thread worker([&] { parsed = store->parseSymbleList(deep.data(), deep.size(), false); });
    worker.join();
    EXPECT_FALSE(parsed);
    EXPECT_FALSE(store->installParsedList());
    EXPECT_NE(store->getStockInfo("XAUUSD.GOODS"), nullptr);
}

TEST_F(StockDataTest, AWellCompressedListParsesWhole)
{
    // Far better than 20:1: long names of one repeated letter.
    std::vector<GeneratedSymbol> symbols;
    // The names alone are 3,000 times 600 letters, 1.8 million bytes, and pack to a tiny fraction
    // of that.
    for (int i = 0; i < 3000; ++i)
        symbols.push_back({"SH", std::to_string(600000 + i), std::string(600, 'A'), "1", 2, false, {}, 1});
    const std::string json = symbolListJson(symbols);
    const Bytes bytes = compressed(json);
    ASSERT_GT(json.size(), bytes.size() * 50);
    ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), false));
    ASSERT_TRUE(store->installParsedList());
    // 600000 + 2999 = 602999. The last symbol is looked up because output cut short while
    // unpacking would lose the end of the list first.
    EXPECT_NE(store->getStockInfo("602999.SH"), nullptr) << "the last symbol is there";
}

TEST_F(StockDataTest, ASavedListIsTheCompressedBytes)
{
    const Bytes bytes = compressed(kList);
    // The last argument asks for the list to be saved. The file is already written when the parse
    // returns, before any install.
    ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), true));
    std::ifstream file(StockData::getCacheFilePath(), std::ios::binary);
    const Bytes saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, bytes);
    EXPECT_TRUE(store->installParsedList());

    // A list that does not parse is not saved.
    std::remove(StockData::getCacheFilePath().c_str());
    const Bytes cut(bytes.begin(), bytes.begin() + 20);
    EXPECT_FALSE(store->parseSymbleList(cut.data(), cut.size(), true));
    EXPECT_FALSE(std::ifstream(StockData::getCacheFilePath()).good());
}

TEST_F(StockDataTest, AWorkerParsesWhileTheMainThreadReadsTheOldList)
{
    const Bytes bytes = compressed(symbolListJson(generatedSymbols(200)));
    StockInfo* before = store->getStockInfo("XAUUSD.GOODS");
    bool parsed = false;
    // The worker only prepares the new list. The record pointer must stay the same throughout the
    // loop, since lookups go to the installed list until the main thread installs the next one.
    std::thread worker([&] { parsed = store->parseSymbleList(bytes.data(), bytes.size(), false); });
    // The main thread goes on with the installed list meanwhile.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(store->getStockInfo("XAUUSD.GOODS"), before);
    // The join also makes the worker's write to parsed visible here; before it, the flag must not
    // be read.
    worker.join();
    ASSERT_TRUE(parsed);
    EXPECT_EQ(store->getStockInfo("XAUUSD.GOODS"), before) << "nothing changes before the install";
    // generatedSymbols(200) brings the code 600199, which kList lacks, so it tells the two lists
    // apart before and after the install.
    EXPECT_EQ(store->getStockInfo("600199.SH"), nullptr);
    ASSERT_TRUE(store->installParsedList());
    EXPECT_NE(store->getStockInfo("600199.SH"), nullptr);
}

TEST_F(StockDataTest, ListsForgetTheRecordsOfAStoreThatGoesAndHearFromTheNextOne)
{
    FakeFavorites favorites;
    // The lists are registered statically, not with one store object, so they stay registered when
    // the instance is destroyed and the next one can reach them.
    StockData::setFavoriteLists(&favorites);
    favorites.history = {store->getStockInfo("XAUUSD.GOODS")};
    StockData::destroyInstance();
    EXPECT_EQ(favorites.drops, 1);
    EXPECT_TRUE(favorites.history.empty()) << "the record went with its store";

    ASSERT_TRUE(installSymbolList(kList));
    // The fixture's pointer refers to the destroyed instance and must be fetched again before use.
    store = StockData::getInstance();
    favorites.history = {store->getStockInfo("XAUUSD.GOODS")};
    ASSERT_TRUE(installSymbolList(kList));
    EXPECT_TRUE(favorites.history.empty()) << "the next store replaced its records";
}

TEST_F(StockDataTest, ANewListWhileLabelsAreBound)
{
    FakeFavorites favorites;
    StockData::setFavoriteLists(&favorites);
    StockInfo* old = store->getStockInfo("XAUUSD.GOODS");
    favorites.favorites = {old};

    TestNode scene, row, rowState;
    TestLabel price;
    // Puts the scene into its running state, so that removing the label further down is a real
    // exit from a scene.
    scene->onEnter();
    scene->addChild(price.get());
    // bindRow finds the row's state node by this tag; that is why the new record is expected to
    // have one state label without addStateLabel being called.
    row->addChild(rowState.get(), 0, StockInfo::kRowStateTag);
    ShowStockNodeEx* binding = old->addShowNode(price.get(), nullptr, nullptr, nullptr, false, 9, nullptr);
    old->bindRow(row.get());

    ASSERT_TRUE(installSymbolList(kList));
    EXPECT_EQ(favorites.drops, 1);
    EXPECT_TRUE(favorites.favorites.empty());
    StockInfo* fresh = store->getStockInfo("XAUUSD.GOODS");
    ASSERT_NE(fresh, old);
    // The old record is still there for whoever holds it, without bindings.
    EXPECT_EQ(old->fullKey, "XAUUSD.GOODS");
    EXPECT_TRUE(old->getShowNodes().empty());
    ASSERT_EQ(fresh->getShowNodes().size(), 1u);
    // The same binding object moves over to the new record, so a caller that keeps the pointer
    // from addShowNode does not have to bind again.
    EXPECT_EQ(fresh->getShowNodes()[0], binding);
    EXPECT_EQ(fresh->getBoundRow(), row.get());
    EXPECT_EQ(fresh->getStateLabels().size(), 1u);

    // Quotes of the new list reach the bound label.
    QuoteRecord quote;
    quote.last = 2500;
    quote.preClose = 2400;
    quote.deriveChange(quote.preClose);
    store->applyQuote("XAUUSD.GOODS", quote);
    // XAUUSD has 2 decimals, hence "2500.00"; 2500 is above the previous close of 2400, so the
    // label takes the colour of slot 1, the one for a rise.
    EXPECT_EQ(price.text(), "2500.00");
    EXPECT_EQ(price->getColor(), skinColour(1));

    // The label leaves its scene after two more lists: its binding goes.
    ASSERT_TRUE(installSymbolList(kList));
    ASSERT_TRUE(installSymbolList(kList));
    StockInfo* latest = store->getStockInfo("XAUUSD.GOODS");
    ASSERT_EQ(latest->getShowNodes().size(), 1u);
    scene->removeChild(price.get(), true);
    EXPECT_TRUE(latest->getShowNodes().empty());
    // Unbinding the row also takes its state label out of the record, before row and rowState are
    // destroyed at the end of the test.
    latest->bindRow(nullptr);
    EXPECT_TRUE(latest->getStateLabels().empty());
    scene->onExit();
}

} // namespace
