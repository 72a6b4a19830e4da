/*
 * Exercises the quote model end to end, then the small JSON readers below it on their own. Source
 * files written by a test are loaded into one of two symbol sources, favourites or chart window,
 * and the mode (0 or 1) picks the source that the key and stock getters answer for. Quote rows are
 * separate from those sources: addQuote creates a row under its key, and updateQuote then turns
 * pushed integers into texts on it and reports to the delegate. The manager and the settings are
 * singletons, so a mode, a row or a setting lasts beyond the call that made it.
 */
#include "FloaterQuotesFixture.h"
#include "floater/data/JsonRead.h"

namespace {

using QuotesManagerTest = FloaterQuotesTest;

// Builds one symbol object as JSON text. The arguments go in without escaping, so a quote or
// backslash in them would break the document.
std::string element(const std::string& code, const std::string& exchange, int decimal, const std::string& name = "")
{
    return R"({"cn": ")" + name + R"(", "code": ")" + code + R"(", "exchange": ")" + exchange +
           R"(", "decimal": )" + std::to_string(decimal) + "}";
}

TEST_F(QuotesManagerTest, FavouritesKeepTheFirstOfARepeatedKeyAtItsPositionAndApplyTheSettings)
{
    // The third element repeats the key of the first with another name and decimal count. Had the
    // later one won, the name would read "again" and the format "%.5f".
    writeSource("favorite.json", R"({"skin": 1, "inverseColor": true, "language": 2, "favorite": [)" +
                                     element("XAUUSD", "GOODS", 2, "伦敦金") + ", " + element("DXY", "NYF", 3) +
                                     ", " + element("XAUUSD", "GOODS", 5, "again") + ", " +
                                     element("EURUSD", "FXCM", 5) + "]}");
    QuotesManager* quotes = QuotesManager::getInstance();

    ASSERT_TRUE(quotes->loadFavorites());

    EXPECT_EQ(quotes->getCurrentKeys(), (std::vector<std::string>{"XAUUSD.GOODS", "DXY.NYF", "EURUSD.FXCM"}));
    const floater::StockInfo* gold = quotes->findStockInfo("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getName(), "伦敦金");
    EXPECT_EQ(gold->getPosition(), 0);
    EXPECT_EQ(gold->getPriceFormat(), "%.2f");
    // The position is the index in the file's array, not in the list of kept keys. EURUSD.FXCM is
    // the third key but the fourth element, so it gets 3; the dropped repeat still uses up index
    // 2.
    EXPECT_EQ(quotes->findStockInfo("EURUSD.FXCM")->getPosition(), 3);
    EXPECT_EQ(QuorvanData::getInstance()->getSkin(), 1);
    EXPECT_TRUE(QuorvanData::getInstance()->getInverseColor());
    EXPECT_EQ(QuorvanData::getInstance()->getLanguage(), 2);
    EXPECT_TRUE(quotes->isCurrentSourceLoaded());
}

TEST_F(QuotesManagerTest, AFavouritesFileWithoutSymbolsAppliesNoSetting)
{
    // The files carry settings that differ from the start values, so a loader that applied them
    // before it had found a symbol would be caught below.
    const std::string files[] = {
        R"({"skin": 1, "inverseColor": true, "language": 2, "favorite": []})",
        R"({"skin": 1, "inverseColor": true, "language": 2})",
        // Cut inside a value: the file does not parse.
        R"({"skin": 1, "inverseColor": true, "language": 2, "favorite": [{"code": "DXY", "exchange": "NY)",
        "",
    };
    for (const std::string& file : files) {
        writeSource("favorite.json", file);
        QuotesManager* quotes = QuotesManager::getInstance();
        EXPECT_FALSE(quotes->loadFavorites()) << file;
        EXPECT_TRUE(quotes->getCurrentKeys().empty()) << file;
        EXPECT_FALSE(quotes->isCurrentSourceLoaded()) << file;
        // Skin 0, no inversion and language 1 are the start values, against 1, true and 2 in the
        // files. Nothing resets them between rounds, so a setting that slipped through once would
        // also fail the later rounds.
        EXPECT_EQ(QuorvanData::getInstance()->getSkin(), 0) << file;
        EXPECT_FALSE(QuorvanData::getInstance()->getInverseColor()) << file;
        EXPECT_EQ(QuorvanData::getInstance()->getLanguage(), 1) << file;
    }
    // A file that does not exist takes the same way out as the empty file above: false, with no
    // other signal.
    std::filesystem::remove(sourcePath("favorite.json"));
    EXPECT_FALSE(QuotesManager::getInstance()->loadFavorites());
}

TEST_F(QuotesManagerTest, ALoadedSourceStaysLoadedWhenALaterLoadGivesNothing)
{
    QuotesManager* quotes = QuotesManager::getInstance();
    // The getters answer for the chart window only in mode 1. Without this line the checks below
    // would look at the favourites.
    quotes->setMode(1);
    // This source is a bare array, while the favourites are an object that holds the array in a
    // member beside the settings.
    writeSource("chart_window.json", "[" + element("DXY", "NYF", 3) + ", {}]");
    ASSERT_TRUE(quotes->loadChartWindowSymbols());
    // An element without code and exchange gives the key "." once.
    EXPECT_EQ(quotes->getCurrentKeys(), (std::vector<std::string>{"DXY.NYF", "."}));

    // An empty array makes the load return false and still drops the earlier symbols. The loaded
    // flag survives, so it tells that a load has succeeded before, not that there are keys now.
    writeSource("chart_window.json", "[]");
    EXPECT_FALSE(quotes->loadChartWindowSymbols());
    EXPECT_TRUE(quotes->isCurrentSourceLoaded());
    EXPECT_TRUE(quotes->getCurrentKeys().empty());
    EXPECT_EQ(quotes->findStockInfo("DXY.NYF"), nullptr);
}

TEST_F(QuotesManagerTest, BothSourcesLoadAndTheModeChoosesTheResult)
{
    writeSource("chart_window.json", "[" + element("EURUSD", "FXCM", 5) + "]");
    QuotesManager* quotes = QuotesManager::getInstance();

    // The result speaks for the current mode only. Mode 0 has no symbols here, so the call gives
    // false, yet it has filled the chart window too, as the keys show after the switch without
    // another load.
    EXPECT_FALSE(quotes->loadSymbolSources());
    quotes->setMode(1);
    EXPECT_EQ(quotes->getCurrentKeys(), (std::vector<std::string>{"EURUSD.FXCM"}));
    EXPECT_NE(quotes->findStockInfo("EURUSD.FXCM"), nullptr);
    quotes->setMode(0);
    EXPECT_EQ(quotes->findStockInfo("EURUSD.FXCM"), nullptr);
    quotes->setMode(1);
    // Same file and same call as at the start; only the mode differs, and so does the result.
    EXPECT_TRUE(quotes->loadSymbolSources());
}

TEST_F(QuotesManagerTest, DecimalsChooseThePriceFormat)
{
    // The values sit on both sides of the limits: 0 and 8 still give a fixed number of decimals,
    // -1 and 9 fall back to "%g".
    const std::pair<int, const char*> cases[] = {{0, "%.0f"}, {3, "%.3f"}, {8, "%.8f"}, {9, "%g"}, {-1, "%g"}};
    for (const auto& [decimal, format] : cases) {
        // The same key is loaded anew in each round, so the check also shows that a new load
        // replaces the stock info of the previous one.
        writeSource("chart_window.json", "[" + element("A", "B", decimal) + "]");
        QuotesManager* quotes = QuotesManager::getInstance();
        quotes->setMode(1);
        ASSERT_TRUE(quotes->loadChartWindowSymbols());
        EXPECT_EQ(quotes->findStockInfo("A.B")->getPriceFormat(), format) << decimal;
    }
}

TEST_F(QuotesManagerTest, RowsAreAddedOncePerKeyWithTheirDefaults)
{
    RecordingDelegate delegate;
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->setDelegate(&delegate);

    // An empty name falls back to the key and an empty format to "%.2f". The two calls after it
    // must do nothing: a known key keeps its first row unchanged, and an empty key gets no row.
    quotes->addQuote("", "DXY.NYF", "");
    quotes->addQuote("again", "DXY.NYF", "%.3f");
    quotes->addQuote("name", "", "%.3f");

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"added DXY.NYF"}));
    ASSERT_EQ(quotes->getQuotes().size(), 1u);
    const QuoteRow* row = quotes->findQuote("DXY.NYF");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, "DXY.NYF");
    EXPECT_EQ(row->priceFormat, "%.2f");
    EXPECT_EQ(row->priceText, "--");
    EXPECT_EQ(row->percentText, "--%");

    // Clearing is silent: the delegate still has just the one call from the first add.
    quotes->clearQuotes();
    EXPECT_TRUE(quotes->getRowKeys().empty());
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(QuotesManagerTest, APushGivesThePriceAndPercentTexts)
{
    // Prices are integers in millionths: 101234000 stands for 101.234. The format belongs to the
    // row, the two numbers to the push.
    struct Case {
        const char* format;
        int64_t price;
        int64_t reference;
        const char* priceText;
        const char* percentText;
        bool rising;
    };
    // The percentage comes from the raw integers, not from the price text: 5000 against 4000 gives
    // +25.00% although the price shows as 0. Trailing zeros go, so 1234.50 reads 1234.5. Plus
    // stands only for a rise, so no change reads -0.00%, and a zero price or zero reference gives
    // that too. The sign follows the direction: -2 against -1 is a fall and reads -100.00%, though
    // the change divided by the reference is positive.
    const Case cases[] = {
        {"%.2f", 5000, 4000, "0", "+25.00%", true},
        {"%.2f", 1230000000, 1230000000, "1230", "-0.00%", false},
        {"%.2f", 1234500000, 0, "1234.5", "-0.00%", false},
        {"%.3f", 101234000, 100000000, "101.234", "+1.23%", true},
        {"%.3f", 98766000, 100000000, "98.766", "-1.23%", false},
        {"%.2f", 0, 100000000, "0", "-0.00%", false},
        {"%.2f", -2000000, -1000000, "-2", "-100.00%", false},
    };
    for (const Case& c : cases) {
        // A new manager for each case, because addQuote ignores a key it already has and the row
        // would keep the first case's format.
        QuotesManager::destroyInstance();
        QuotesManager* quotes = QuotesManager::getInstance();
        quotes->addQuote("Name", "DXY.NYF", c.format);
        quotes->updateQuote("DXY.NYF", 7, c.price, c.reference);
        const QuoteRow* row = quotes->findQuote("DXY.NYF");
        EXPECT_EQ(row->priceText, c.priceText) << c.price;
        EXPECT_EQ(row->percentText, c.percentText) << c.price;
        EXPECT_EQ(row->rising, c.rising) << c.price;
        EXPECT_EQ(row->value, 7);
        EXPECT_EQ(row->price, c.price);
    }
}

TEST_F(QuotesManagerTest, APushForAnUnknownOrEmptyCodeChangesNothing)
{
    RecordingDelegate delegate;
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->setDelegate(&delegate);
    quotes->addQuote("", "DXY.NYF", "");

    // Neither of the first two pushes may create a row or reach the delegate; the third shows that
    // a known row still gets its change.
    quotes->updateQuote("UKOIL.GOODS", 1, 100, 100);
    quotes->updateQuote("", 1, 100, 100);
    quotes->updateQuote("DXY.NYF", 1, 2000000, 1000000);

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"added DXY.NYF", "changed DXY.NYF"}));
    EXPECT_EQ(quotes->findQuote("DXY.NYF")->percentText, "+100.00%");
}

TEST_F(QuotesManagerTest, TheBuiltInListHasFourSymbols)
{
    const auto& symbols = QuotesManager::getBuiltInSymbols();
    ASSERT_EQ(symbols.size(), 4u);
    // The order of the list is fixed as well as its length, since the entries are checked by
    // index.
    EXPECT_STREQ(symbols[0].key, "DXY.NYF");
    EXPECT_STREQ(symbols[0].name, "美元指数");
    EXPECT_STREQ(symbols[3].key, "Ag(T+D).ICBCM");
    EXPECT_STREQ(symbols[2].priceFormat, "%.4f");
}

TEST(JsonReadTest, MembersOfTheWrongKindReadAsNothing)
{
    // "wrong" holds digits in a string and "one" a number where a bool is asked for. The readers
    // convert neither, and a missing member gives the same 0 as one of the wrong kind, so a caller
    // cannot tell the two apart.
    const std::string text = R"({"n": 5, "s": "text", "t": true, "f": false, "one": 1, "wrong": "5"})";
    cJSON* document = jsonParse(text);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(jsonGetInt(document, "n"), 5);
    EXPECT_EQ(jsonGetInt(document, "wrong"), 0);
    EXPECT_EQ(jsonGetInt(document, "missing"), 0);
    EXPECT_EQ(jsonGetString(document, "s"), "text");
    EXPECT_EQ(jsonGetString(document, "n"), "");
    EXPECT_TRUE(jsonGetBool(document, "t"));
    EXPECT_FALSE(jsonGetBool(document, "f"));
    EXPECT_FALSE(jsonGetBool(document, "one"));
    // The caller owns the parsed tree and has to delete it.
    cJSON_Delete(document);
}

TEST(JsonReadTest, TheParseStaysWithinTheLengthGiven)
{
    // The bytes after the length complete the value, but are not the text.
    const std::string bytes = R"({"a": "abc"})";
    // Three bytes less leaves {"a": "ab, an open string. A parser that ran on to the terminating
    // zero would find a valid document and return a tree.
    EXPECT_EQ(jsonParse(bytes.data(), bytes.size() - 3), nullptr);
    EXPECT_EQ(jsonParse(nullptr, 4), nullptr);
    cJSON* whole = jsonParse(bytes.data(), bytes.size());
    EXPECT_NE(whole, nullptr);
    cJSON_Delete(whole);
}

} // namespace
