/*
 * Checks the stores that keep extra quote blocks by symbol, and the search history built on the
 * symbol list. Quote blocks are made of counting numbers, so a field's value tells its place in
 * the block. The history tests first load the tables and install a symbol list, because entries
 * are pointers to that list's symbols, while the saved form in UserDefault is a JSON array of
 * their keys. Stores and settings are singletons that outlive a test, so tests use different
 * symbols or reset the saved record.
 */
#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/H5FutureData.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SearchHistory.h"
#include "SymbolTestSupport.h"
#include "engine/core/UserDefault.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Registered while globals are set up, before the tests run; the framework takes ownership of the
// object.
const testing::Environment* const kHome = testing::AddGlobalTestEnvironment(new TempHome);

// count little-endian 64-bit values 1, 2, 3, ...
std::vector<uint8_t> countingBlock(size_t values)
{
    std::vector<uint8_t> bytes;
    // Value n fills the eight bytes from offset 8 * (n - 1), lowest byte first: 1 becomes 01
    // followed by seven zero bytes.
    for (uint64_t value = 1; value <= values; ++value)
        for (int i = 0; i < 8; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

TEST(QuoteBlockStores, RecordsByFieldPosition)
{
    const std::vector<uint8_t> future = countingBlock(9);
    H5FutureData::getInstance()->addRecord("CU.SHF", future.data());
    const FutureRecord* record = H5FutureData::getInstance()->getRecord("CU.SHF");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->settlement, 1);
    // The sixth value, read from bytes 40 to 47.
    EXPECT_EQ(record->amplitude, 6);
    EXPECT_EQ(record->volumeDifference, 9);

    const std::vector<uint8_t> bank = countingBlock(50);
    IcbcData::getInstance()->addRecord("Au(T+D).ICBCM", bank.data());
    const IcbcRecord* metal = IcbcData::getInstance()->getRecord("Au(T+D).ICBCM");
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->settlement, 1u);
    // The four arrays of ten follow one another: buy prices hold 3 to 12, buy volumes 13 to 22,
    // sell prices 23 to 32 and sell volumes 33 to 42. Checking first or last elements catches a
    // shifted array.
    EXPECT_EQ(metal->buyPrices[0], 3u);
    EXPECT_EQ(metal->buyVolumes[0], 13u);
    EXPECT_EQ(metal->sellPrices[9], 32u);
    EXPECT_EQ(metal->sellVolumes[9], 42u);
    EXPECT_EQ(metal->tradeNumber, 43u);
    EXPECT_EQ(metal->openInterest, 46);
    EXPECT_EQ(metal->reserved2[1], 48u);
    EXPECT_EQ(metal->amount, 49u);
    EXPECT_EQ(metal->average, 50u);

    const std::vector<uint8_t> book = countingBlock(20);
    AdvanceQuoteMap::getInstance()->addRecord("XAUUSD.GOODS", book.data());
    const AdvanceQuote* levels = AdvanceQuoteMap::getInstance()->getRecord("XAUUSD.GOODS");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->buyVolumes[0], 6u);
    // The last of the 20 values, so the record must cover the whole block.
    EXPECT_EQ(levels->sellVolumes[4], 20u);
}

TEST(QuoteBlockStores, BankBlocksOnlyForBankSymbolsAndNullIsNothing)
{
    const std::vector<uint8_t> bank = countingBlock(50);
    // The block itself is valid; it is refused because of the symbol.
    IcbcData::getInstance()->addRecord("XAUUSD.GOODS", bank.data());
    EXPECT_EQ(IcbcData::getInstance()->getRecord("XAUUSD.GOODS"), nullptr);

    // A symbol that the other tests do not use, since a record left in the shared store would hide
    // a failure here.
    H5FutureData::getInstance()->addRecord("AL.SHF", nullptr);
    EXPECT_EQ(H5FutureData::getInstance()->getRecord("AL.SHF"), nullptr);

    // The next block of a symbol replaces its record.
    std::vector<uint8_t> future = countingBlock(9);
    H5FutureData::getInstance()->addRecord("ZN.SHF", future.data());
    // The lowest byte of the first value: settlement goes from 1 to 77, the other bytes stay.
    future[0] = 77;
    H5FutureData::getInstance()->addRecord("ZN.SHF", future.data());
    EXPECT_EQ(H5FutureData::getInstance()->getRecord("ZN.SHF")->settlement, 77);
}

class SearchHistoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        loadRealTables();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(10))));
        // A record left by an earlier test would be loaded by the next SearchHistory.
        engine::UserDefault::getInstance()->setStringForKey(SearchHistory::kRecordKey, "");
    }

    static StockInfo* symbol(const std::string& key) { return StockData::getInstance()->getStockInfo(key); }
    static std::string stored()
    {
        return engine::UserDefault::getInstance()->getStringForKey(SearchHistory::kRecordKey, "");
    }
};

TEST_F(SearchHistoryTest, KeepsTheLastEightAndStoresThem)
{
    SearchHistory history;
    std::vector<StockInfo*> added;
    for (int i = 0; i < 9; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        added.push_back(symbol(std::string(code) + ".SH"));
        history.add(added.back());
    }
    // Nine symbols went in, so the oldest, 600000, fell out; the rest stay in the order they were
    // added.
    EXPECT_EQ(history.getHistory(), std::vector<StockInfo*>(added.begin() + 1, added.end()));
    EXPECT_EQ(stored(), "[\"600001.SH\",\"600002.SH\",\"600003.SH\",\"600004.SH\",\"600005.SH\","
                        "\"600006.SH\",\"600007.SH\",\"600008.SH\"]");

    // Again a symbol that is there: no move, no write.
    engine::UserDefault::getInstance()->setStringForKey(SearchHistory::kRecordKey, "untouched");
    history.add(added[3]);
    // 600003 was the fourth one added and moved to index 2 when the first entry was dropped.
    EXPECT_EQ(history.getHistory()[2], added[3]);
    EXPECT_EQ(stored(), "untouched");

    // The same symbol from a newer list is still the one entry.
    ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(10))));
    // The newer list holds new objects for the same symbols, so a comparison of pointers would
    // take this one for a new entry; the key has to decide.
    ASSERT_NE(symbol("600004.SH"), added[4]);
    history.add(symbol("600004.SH"));
    EXPECT_EQ(history.getHistory().size(), SearchHistory::kMaxEntries);
    EXPECT_EQ(stored(), "untouched");
}

TEST_F(SearchHistoryTest, LoadsKnownSymbolsOnly)
{
    // The unknown symbol and the number are skipped, and loading goes on with the entries after
    // them.
    engine::UserDefault::getInstance()->setStringForKey(
        SearchHistory::kRecordKey, "[\"XAUUSD.GOODS\", \"GONE.SH\", 5, \"EURUSD.FXCM\"]");
    SearchHistory history;
    EXPECT_EQ(history.getHistory(),
              (std::vector<StockInfo*>{symbol("XAUUSD.GOODS"), symbol("EURUSD.FXCM")}));

    // An object, broken text and a bare string: anything but an array gives an empty history.
    for (const char* text : {"{\"a\": 1}", "not json", "\"XAUUSD.GOODS\""}) {
        engine::UserDefault::getInstance()->setStringForKey(SearchHistory::kRecordKey, text);
        EXPECT_TRUE(SearchHistory().getHistory().empty()) << text;
    }
}

TEST_F(SearchHistoryTest, HotSymbolsThatTheListKnows)
{
    SearchHistory history;
    // The key is the code, a dot and the exchange, as in "XAUUSD.GOODS". The second entry is not
    // in the list and is left out.
    history.setHotSymbols(R"({"data": [{"exchange": "GOODS", "name": "x", "code": "XAUUSD"},
                                       {"exchange": "SH", "code": "999999"},
                                       {"exchange": "FXCM", "code": "EURUSD"}]})");
    EXPECT_EQ(history.getHotSymbols(),
              (std::vector<StockInfo*>{symbol("XAUUSD.GOODS"), symbol("EURUSD.FXCM")}));
    // A reply of the wrong shape clears the earlier hot symbols instead of leaving them in place.
    history.setHotSymbols("{\"data\": 3}");
    EXPECT_TRUE(history.getHotSymbols().empty());
}

} // namespace
