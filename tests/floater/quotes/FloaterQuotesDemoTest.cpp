// The floater's data layer without its windows, against the market peer: the
// main program's favourites store writes "favorite.json", the floater reads
// it, finds its quote gateway in the peer's list, subscribes its rows, sees
// their prices move and queues a pushed news item.
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "FloaterQuotesFixture.h"
#include "engine/core/FileUtils.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/NewsService.h"
#include "peers/market/PricePath.h"

namespace {

class FloaterQuotesDemoTest : public FloaterQuotesTest {
protected:
    void TearDown() override
    {
        // The fixture's reset() covers neither the favourites store nor FileUtils, so both are put
        // back here. The clear comes before the base TearDown, which removes "favorite.json"
        // afterwards.
        FavoritesData::getInstance()->clearLists();
        FloaterQuotesTest::TearDown();
        engine::FileUtils::destroyInstance();
    }
};

// The rows as the main window builds them from the current source.
void buildRows()
{
    // Old rows go first, so a second call builds the list anew. A key without a known symbol gets
    // no row and is therefore not subscribed either.
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->clearQuotes();
    for (const std::string& key : quotes->getCurrentKeys()) {
        if (const floater::StockInfo* symbol = quotes->findStockInfo(key))
            quotes->addQuote(symbol->getName(), key, symbol->getPriceFormat());
    }
    // In the test below the link is not ready yet, so this call sends nothing. The rows are
    // subscribed when the link becomes ready.
    floater::CHandleMsg::getInstance()->subscribeQuotes(quotes->getRowKeys(), false);
}

TEST_F(FloaterQuotesDemoTest, TheFavouritesOfTheMainProgramShowMovingPricesAndNewsIsQueued)
{
    peers::MarketPeer::Options options;
    // Pushes every 100 ms instead of every 2 s.
    options.linkSettings.timeScale = 20;
    peers::MarketPeer peer(options);
    ASSERT_TRUE(peer.isRunning());
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    loadRealTables();
    ASSERT_TRUE(installSymbolList(symbolListJson(peer.board().symbols())));
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->clearLists();
    for (const char* key : {"DXY.NYF", "XAUUSD.GOODS", "DXY.NYF"})
        ASSERT_TRUE(favorites->addFavoritesByCode(key)) << key;

    RecordingDelegate delegate;
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->setDelegate(&delegate);
    ASSERT_TRUE(quotes->loadSymbolSources());
    buildRows();
    // Three adds give two rows: the repeated DXY.NYF is accepted but listed once, behind
    // XAUUSD.GOODS.
    EXPECT_EQ(quotes->getRowKeys(), (std::vector<std::string>{"XAUUSD.GOODS", "DXY.NYF"}));
    // Only starts the discovery. The list reply, the connection and the prices all arrive while
    // pumpUntil runs.
    NewsManager::getInstance()->pickQuoteServer();

    ASSERT_TRUE(pumpUntil([quotes] {
        return quotes->findQuote("XAUUSD.GOODS")->price != 0 && quotes->findQuote("DXY.NYF")->price != 0;
    }));
    EXPECT_EQ(peer.script().requests("shortQuote").size(), 1u);
    // A copy, because findQuote gives a pointer to the live row. Through the pointer, the later
    // comparison with the old price would compare the row with itself.
    const QuoteRow first = *quotes->findQuote("XAUUSD.GOODS");
    EXPECT_NE(first.priceText, "--");
    EXPECT_NE(first.percentText, "--%");
    peers::PricePath::Quote expected;
    ASSERT_TRUE(peer.prices().quote("XAUUSD.GOODS", expected));
    EXPECT_EQ(first.price, expected.last);

    peer.prices().move();
    peer.prices().move();
    ASSERT_TRUE(pumpUntil([quotes, &first] { return quotes->findQuote("XAUUSD.GOODS")->price != first.price; }));

    // Channel 1, action 1, type 0, important 1 and a text without an image: the form that recvNews
    // queues. The result 1 is the floater's own link.
    const int reached = peer.news().pushNews(
        R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "7", "time": "2026-12-16 09:30:00",)"
        R"( "data": {"content": "<b>Gold</b> breaks out", "pic": ""}})");
    EXPECT_EQ(reached, 1);
    ASSERT_TRUE(pumpUntil([] { return !NewsManager::getInstance()->isNewsEmpty(); }));
    const PushedNews news = NewsManager::getInstance()->popNews();
    EXPECT_EQ(news.content, "Gold breaks out");
    EXPECT_EQ(news.bold, 1);
    // The delegate is a local of this test, while the manager lives on until TearDown.
    quotes->setDelegate(nullptr);
}

} // namespace
