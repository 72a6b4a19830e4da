#include "Classes/Common/InflateData.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SortListData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WirePrice.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "GatewayFixture.h"
#include "peers/market/PricePath.h"
#include "engine/network/HttpResponse.h"

#include <map>
#include <thread>

namespace {

using Codes = std::vector<std::string>;

class FakeCharts : public QuoteCharts {
public:
    struct History {
        std::string code;
        uint16_t paneId;
        uint64_t time;
        uint8_t marker;
        Codes names;
        bool noFile;
    };

    void onKLinePush(const std::string& code, const KLineBar& bar, uint32_t period) override
    {
        pushes[{code, uint16_t(period)}].push_back(bar);
    }
    void onKLineList(const std::string& code, std::vector<KLineBar> bars, uint8_t period) override
    {
        lists[{code, period}] = std::move(bars);
    }
    void onGetHistoryFileName(const std::string& code, uint8_t, uint16_t paneId, uint64_t time, uint8_t marker,
                              const std::vector<std::string>& names, bool noFile) override
    {
        histories.push_back({code, paneId, time, marker, names, noFile});
    }
    void collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>& out) override { out = panes; }
    bool isShownElsewhere(int, const std::string& code, uint16_t period) override
    {
        return shownElsewhere && code == "XAUUSD.GOODS" && period == 1;
    }

    std::map<std::pair<std::string, uint16_t>, std::vector<KLineBar>> lists;
    std::map<std::pair<std::string, uint16_t>, std::vector<KLineBar>> pushes;
    std::vector<History> histories;
    std::vector<std::pair<std::string, uint16_t>> panes;
    bool shownElsewhere = false;
};

class QuoteFeedTest : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        QuoteNeighbours::setCharts(&m_charts);
    }
    void TearDown() override
    {
        QuoteNeighbours::setCharts(nullptr);
        GatewayTest::TearDown();
    }

    // A GET of the peer's web side, waited for on the main thread.
    bool download(const std::string& path, std::string& body, long& status)
    {
        bool done = false;
        NetClient::sendGet(m_peer.webAddress(path), "test",
                           [&](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                               status = response != nullptr ? response->getResponseCode() : 0;
                               const std::vector<char>* data = response != nullptr ? response->getResponseData() : nullptr;
                               body = data != nullptr ? std::string(data->begin(), data->end()) : std::string();
                               done = true;
                           });
        return runFramesUntil([&] { return done; });
    }

    // As the background layer does: the download parsed on a worker, the
    // result installed on the main thread.
    bool loadSymbolList()
    {
        std::string body;
        long status = 0;
        if (!download("/symbolist_new.txt", body, status) || status != 200)
            return false;
        bool parsed = false;
        std::thread worker([&] {
            parsed = StockData::getInstance()->parseSymbleList(reinterpret_cast<const uint8_t*>(body.data()),
                                                               body.size(), false);
        });
        worker.join();
        return parsed && StockData::getInstance()->installParsedList();
    }

    // The requests of a gateway service the peer has seen so far.
    std::vector<std::string> bodies(uint16_t opcode)
    {
        std::vector<std::string> list;
        for (const peers::PeerRequest& request : m_peer.script().requests("quote/" + std::to_string(opcode)))
            list.push_back(request.body);
        return list;
    }

    static std::string subscriptionBody(uint32_t interval, const Codes& codes)
    {
        MsgPacket message;
        QuoteMessages::writeSubscription(message, 0, interval, codes);
        return std::string(reinterpret_cast<const char*>(message.data()) + 2, message.length() - 2);
    }

    FakeCharts m_charts;
};

TEST_F(QuoteFeedTest, TheSymbolListComesOverHttps)
{
    ASSERT_TRUE(loadSymbolList());
    StockData* store = StockData::getInstance();
    EXPECT_GE(m_peer.board().symbols().size(), 4500u);
    for (const GeneratedSymbol& symbol : m_peer.board().symbols())
        ASSERT_NE(store->getStockInfo(symbol.fullKey()), nullptr) << symbol.fullKey();
    EXPECT_EQ(store->getStockInfo("Au(T+D).ICBCM")->name, "黄金延期");
    EXPECT_EQ(store->findGroup("stock", "Shanghai")->symbols.size(), 2100u);

    // A cut, an empty and a damaged list fail and leave the installed one.
    StockInfo* gold = store->getStockInfo("XAUUSD.GOODS");
    for (auto fault : {peers::ScriptedAnswer::ShortBody, peers::ScriptedAnswer::EmptyBody,
                       peers::ScriptedAnswer::Garbage}) {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        m_peer.script().queueAnswer("symbolist", answer);
        std::string body;
        long status = 0;
        ASSERT_TRUE(download("/symbolist_new.txt", body, status));
        EXPECT_FALSE(store->parseSymbleList(reinterpret_cast<const uint8_t*>(body.data()), body.size(), false));
        EXPECT_FALSE(store->installParsedList());
        EXPECT_EQ(store->getStockInfo("XAUUSD.GOODS"), gold);
    }
}

TEST_F(QuoteFeedTest, TickSubscriptionsBringMovingQuotes)
{
    ASSERT_TRUE(loadSymbolList());
    signIn();
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS", "Au(T+D).ICBCM"});
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.advancesOf("XAUUSD.GOODS") >= 1; }));
    // The market takes a step: the pushes that follow bring its price.
    const float first = m_fakes.scene.lastOf("XAUUSD.GOODS")->last;
    m_peer.prices().move();
    ASSERT_TRUE(runFramesUntil([&] {
        return m_fakes.scene.advancesOf("XAUUSD.GOODS") >= 3 && m_fakes.scene.lastOf("XAUUSD.GOODS")->last != first;
    }));
    EXPECT_EQ(bodies(CMD_QUOTE_SUBSCRIBE),
              Codes{subscriptionBody(3000, {"XAUUSD.GOODS", "Au(T+D).ICBCM"})});

    // The quotes move, and reach the symbol record.
    std::vector<float> prices;
    for (const auto& advance : m_fakes.scene.advances) {
        if (advance.code != "XAUUSD.GOODS")
            continue;
        prices.push_back(advance.quote.last);
        EXPECT_EQ(advance.kind, QuoteMessages::kOrderBook);
        EXPECT_TRUE(advance.withBlock);
    }
    EXPECT_EQ(prices.front(), first);
    EXPECT_NE(prices.back(), first);
    // The day's high and low hold the price and never move back.
    float high = 0, low = 0;
    for (const auto& advance : m_fakes.scene.advances) {
        if (advance.code != "XAUUSD.GOODS")
            continue;
        EXPECT_GE(advance.quote.high, advance.quote.last);
        EXPECT_LE(advance.quote.low, advance.quote.last);
        if (high != 0) {
            EXPECT_GE(advance.quote.high, high);
            EXPECT_LE(advance.quote.low, low);
        }
        high = advance.quote.high;
        low = advance.quote.low;
    }
    StockInfo* gold = StockData::getInstance()->getStockInfo("XAUUSD.GOODS");
    EXPECT_EQ(gold->quote.last, prices.back());

    // The bank metal's change is taken against its settlement price.
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.advancesOf("Au(T+D).ICBCM") >= 1; }));
    const IcbcRecord* bank = IcbcData::getInstance()->getRecord("Au(T+D).ICBCM");
    ASSERT_NE(bank, nullptr);
    const QuoteRecord metal = StockData::getInstance()->getStockInfo("Au(T+D).ICBCM")->quote;
    const float settlement = float(double(bank->settlement)) * 0.000001f;
    EXPECT_NE(settlement, metal.preClose);
    EXPECT_EQ(metal.change, metal.last - settlement);
    // Its book: ask levels up from the ask, bid levels down from the bid,
    // each with a volume, around the last price (a float: within a
    // thousandth) and within the day's limits.
    const auto millionths = [](float units) { return uint64_t(double(units) * 1e6); };
    EXPECT_LT(bank->buyPrices[0], bank->sellPrices[0]);
    EXPECT_LE(bank->buyPrices[0], millionths(metal.last) + 1000);
    EXPECT_GE(bank->sellPrices[0] + 1000, millionths(metal.last));
    for (int level = 1; level < 5; ++level) {
        EXPECT_LT(bank->buyPrices[level], bank->buyPrices[level - 1]) << level;
        EXPECT_GT(bank->sellPrices[level], bank->sellPrices[level - 1]) << level;
        EXPECT_GT(bank->buyVolumes[level], 0u) << level;
        EXPECT_GT(bank->sellVolumes[level], 0u) << level;
    }
    EXPECT_GT(bank->upperLimit, bank->sellPrices[4]);
    EXPECT_LT(bank->lowerLimit, bank->buyPrices[4]);

    // The same set again sends nothing; {A, A} after {A, B} sends {A}.
    QuoteRequests::requestPriceTick({"Au(T+D).ICBCM", "XAUUSD.GOODS"});
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS", "XAUUSD.GOODS"});
    ASSERT_TRUE(runFramesUntil([&] { return bodies(CMD_QUOTE_SUBSCRIBE).size() >= 2; }));
    EXPECT_EQ(bodies(CMD_QUOTE_SUBSCRIBE)[1], subscriptionBody(3000, {"XAUUSD.GOODS"}));
    const size_t metalQuotes = m_fakes.scene.advancesOf("Au(T+D).ICBCM");
    const size_t goldQuotes = m_fakes.scene.advancesOf("XAUUSD.GOODS");
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.advancesOf("XAUUSD.GOODS") >= goldQuotes + 3; }));
    EXPECT_LE(m_fakes.scene.advancesOf("Au(T+D).ICBCM"), metalQuotes + 1) << "B is no longer subscribed";
}

// A symbol with a distribution gets it (server event 2001, kind 5) with its
// quotes: longs up to its whole price, shorts from it; other symbols none.
TEST_F(QuoteFeedTest, TheDistributionComesWithTheQuotesOfItsSymbols)
{
    ASSERT_TRUE(loadSymbolList());
    signIn();
    m_peer.script().setDistributionSymbols({"XAUUSD.GOODS"});
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS", "EURUSD.FXCM"});
    ASSERT_TRUE(runFramesUntil([&] {
        return m_fakes.scene.chartData.size() >= 2 && m_fakes.scene.advancesOf("EURUSD.FXCM") >= 2;
    }));
    const std::string whole = std::to_string(int64_t(m_fakes.scene.lastOf("XAUUSD.GOODS")->last));
    for (const auto& data : m_fakes.scene.chartData) {
        EXPECT_EQ(data.code, "XAUUSD.GOODS");
        EXPECT_NE(data.value, 0u);
        ASSERT_EQ(data.first.texts.size(), 9u);
        ASSERT_EQ(data.second.texts.size(), 9u);
        EXPECT_EQ(data.first.numbers.size(), 9u);
        EXPECT_EQ(data.second.numbers.size(), 9u);
        EXPECT_EQ(data.first.texts.back(), data.second.texts.front());
        for (uint16_t number : data.first.numbers)
            EXPECT_GT(number, 0);
    }
    EXPECT_EQ(m_fakes.scene.chartData.back().first.texts.back(), whole);
}

TEST_F(QuoteFeedTest, AdvancedAndShortQuotes)
{
    ASSERT_TRUE(loadSymbolList());
    signIn();
    SettingData::getInstance()->quoteInterval.assign(500);
    m_fakes.scene.shown = {"EURUSD.FXCM"};
    QuoteRequests::refreshAdvancedQuotes();
    QuoteRequests::refreshAdvancedQuotes();
    QuoteRequests::requestShortQuote({"BTCUSD.RCT"});
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS"});
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.advancesOf("EURUSD.FXCM") >= 1 && m_fakes.scene.shorts.size() >= 2; }));
    // 500 ms is sent as it is for ticks, as 2000 for advanced and short quotes.
    ASSERT_TRUE(runFramesUntil([&] { return bodies(CMD_QUOTE_SUBSCRIBE).size() == 1; }));
    EXPECT_EQ(bodies(CMD_QUOTE_SUBSCRIBE), Codes{subscriptionBody(500, {"XAUUSD.GOODS"})});
    EXPECT_EQ(bodies(CMD_ADVANCED_QUOTE), Codes{subscriptionBody(2000, {"EURUSD.FXCM"})});
    EXPECT_EQ(bodies(CMD_SHORT_QUOTE_SUBSCRIBE), Codes{subscriptionBody(2000, {"BTCUSD.RCT"})});
    EXPECT_EQ(m_fakes.scene.shorts[0].code, "BTCUSD.RCT");
    EXPECT_NE(m_fakes.scene.shorts[0].change, 0);
    SettingData::getInstance()->quoteInterval.assign(3000);
}

// The panes' ticks and the panels' advanced quotes are two subscriptions:
// a new list of either keeps the other's symbols coming (a pane switched to
// another symbol, then the panels' list renewed, had its quotes stop).
TEST_F(QuoteFeedTest, TickAndAdvancedSubscriptionsKeepEachOthersSymbols)
{
    ASSERT_TRUE(loadSymbolList());
    signIn();
    QuoteRequests::requestPriceTick({"XAGUSD.GOODS"});
    m_fakes.scene.shown = {"EURUSD.FXCM"};
    QuoteRequests::refreshAdvancedQuotes();
    ASSERT_TRUE(runFramesUntil([&] { return bodies(CMD_ADVANCED_QUOTE).size() == 1; }));
    const size_t silver = m_fakes.scene.advancesOf("XAGUSD.GOODS");
    const size_t euro = m_fakes.scene.advancesOf("EURUSD.FXCM");
    EXPECT_TRUE(runFramesUntil([&] {
        return m_fakes.scene.advancesOf("XAGUSD.GOODS") >= silver + 2 && m_fakes.scene.advancesOf("EURUSD.FXCM") >= euro + 2;
    })) << "ticks after the advanced list";

    QuoteRequests::requestPriceTick({"XAUUSD.GOODS"});
    const size_t gold = m_fakes.scene.advancesOf("XAUUSD.GOODS");
    const size_t euroAgain = m_fakes.scene.advancesOf("EURUSD.FXCM");
    EXPECT_TRUE(runFramesUntil([&] {
        return m_fakes.scene.advancesOf("XAUUSD.GOODS") >= gold + 2 &&
               m_fakes.scene.advancesOf("EURUSD.FXCM") >= euroAgain + 2;
    })) << "advanced quotes after a new tick list";
}

TEST_F(QuoteFeedTest, BarListsAndLiveBarsForEveryPeriod)
{
    signIn();
    for (uint16_t period = 1; period <= 9; ++period)
        m_charts.panes.emplace_back("XAUUSD.GOODS", period);
    resetServerTime();
    QuoteRequests::requestAllKlineQuote();
    ASSERT_TRUE(runFramesUntil([&] { return m_charts.lists.size() == 9 && m_charts.pushes.size() == 9; }));
    const float lastPrice = wirePriceToFloat(m_peer.prices().quote(*m_peer.board().find("XAUUSD.GOODS")).last);
    for (uint16_t period = 1; period <= 9; ++period) {
        const std::vector<KLineBar>& bars = m_charts.lists.at({"XAUUSD.GOODS", period});
        // Yearly bars since 1970 are fewer than a list holds.
        const int64_t since1970 = peers::MarketBoard::barIndex(period, std::time(nullptr));
        EXPECT_NEAR(double(bars.size()), double(std::min(peers::MarketBoard::kListBars, since1970)), 1) << period;
        const int64_t seconds = peers::MarketBoard::periodSeconds(period);
        EXPECT_EQ(int64_t(bars[1].time) - int64_t(bars[0].time), seconds) << period;
        EXPECT_GT(bars.back().high, 0);
        const KLineBar& live = m_charts.pushes.at({"XAUUSD.GOODS", period}).back();
        EXPECT_EQ(live.time, bars.back().time) << "the live bar is the list's last";
        // One path: each bar opens where the one before closed, the live one
        // too, and the live bar closes at the quote's last price.
        for (size_t i = 1; i < bars.size(); ++i)
            ASSERT_EQ(bars[i].open, bars[i - 1].close) << period << " " << i;
        EXPECT_EQ(live.open, bars[bars.size() - 2].close) << period;
        EXPECT_EQ(live.close, lastPrice) << period;
        EXPECT_EQ(bars.back().close, lastPrice) << period;
        EXPECT_GE(live.high, std::max(live.open, live.close)) << period;
        EXPECT_LE(live.low, std::min(live.open, live.close)) << period;
    }
    // The path moves little in a minute: the live minute bar is a small candle.
    const KLineBar& minute = m_charts.pushes.at({"XAUUSD.GOODS", 1}).back();
    EXPECT_NEAR(minute.close, minute.open, minute.open * 0.003);
    // The reply set the server clock.
    EXPECT_NEAR(double(getServerTime()), double(std::time(nullptr)), 5);

    // A pane moves to another symbol while another pane keeps the old one.
    m_charts.shownElsewhere = true;
    QuoteRequests::changeRequestKline(3, "XAUUSD.GOODS", 1, "EURUSD.FXCM", 2);
    ASSERT_TRUE(runFramesUntil([&] { return m_charts.lists.count({"EURUSD.FXCM", 2}) == 1; }));
    MsgPacket expected;
    QuoteMessages::writeChangeKLine(expected, 3000, "", 0, "EURUSD.FXCM", 2);
    EXPECT_EQ(bodies(CMD_CHANGE_KLINE),
              Codes{std::string(reinterpret_cast<const char*>(expected.data()) + 2, expected.length() - 2)});
}

TEST_F(QuoteFeedTest, HistoryFilesForEveryPeriod)
{
    signIn();
    const std::string code = "Au(T+D).ICBCM";
    for (uint8_t period = 1; period <= 9; ++period)
        QuoteRequests::findHistoryFile(code, period, QuoteMessages::kNewestFileTime, 10 + period,
                                       QuoteMessages::kNewestFileMarker);
    QuoteRequests::findHistoryFile("NOPE.SH", 1, QuoteMessages::kNewestFileTime, 99,
                                   QuoteMessages::kNewestFileMarker);
    ASSERT_TRUE(runFramesUntil([&] { return m_charts.histories.size() == 10; }));
    for (const FakeCharts::History& history : m_charts.histories) {
        if (history.paneId == 99) {
            EXPECT_TRUE(history.noFile);
            continue;
        }
        const int period = history.paneId - 10;
        // The two newest files; the longer periods have fewer bars since 1970 than one file holds.
        const int64_t now = std::time(nullptr);
        const int64_t files = (peers::MarketBoard::barIndex(period, now) - 1) / peers::MarketBoard::kFileBars -
                              peers::MarketBoard::oldestBar(period, now) / peers::MarketBoard::kFileBars + 1;
        ASSERT_EQ(int64_t(history.names.size()), std::min<int64_t>(files, 2)) << period;
        EXPECT_FALSE(history.noFile);
        for (const std::string& name : history.names) {
            // name.number.first.last.sequence; the file's address keeps "+" as "%2B".
            std::vector<std::string> parts;
            BinaryReader::SplitStringNoEmpty(name, '.', parts);
            ASSERT_EQ(parts.size(), 5u) << name;
            std::string body;
            long status = 0;
            ASSERT_TRUE(download("/history/Au(T%2BD).ICBCM/" + std::to_string(period) + "/" + parts[0], body, status));
            ASSERT_EQ(status, 200) << name;
            std::vector<uint8_t> bars(1 << 20);
            size_t size = bars.size();
            ASSERT_EQ(InflateData(reinterpret_cast<const uint8_t*>(body.data()), body.size(), bars.data(), size), 0);
            ASSERT_EQ(size % KLineWireBar::kSize, 0u);
            ASSERT_GT(size, 0u);
            const KLineWireBar first = KLineWireBar::read(bars.data());
            const KLineWireBar last = KLineWireBar::read(bars.data() + size - KLineWireBar::kSize);
            EXPECT_EQ(std::to_string(first.time), parts[2]) << name;
            EXPECT_EQ(std::to_string(last.time), parts[3]) << name;
            EXPECT_TRUE(KLineBar::isValidInList(first));
        }
    }
}

// A history file's name pins its bars: when the newest file grows by a bar
// it is listed under a new name, and the old name still gives the old bars,
// so a client's cache, kept by name, never holds a stale copy.
// A K-line list keeps to the symbol's trading hours: with the market closed
// it ends at the last session's last bar instead of holding only bars the
// program drops (a chart of a closed market showed nothing). Here a symbol
// trades from 01:00 to 02:00 UTC each day and the list is asked at noon.
TEST(MarketBoardHours, AListKeepsToTheTradingHoursAndEndsAtTheLastSession)
{
    peers::MarketBoard board;
    const GeneratedSymbol& symbol = board.symbols().front();
    const int64_t day = int64_t(1800000000) / 86400 * 86400;
    const int64_t noon = day + 12 * 3600;
    const auto plain = [&](int period, int64_t count) {
        const int64_t newest = peers::MarketBoard::barIndex(period, noon);
        return board.bars(symbol, period, newest - count + 1, newest, noon);
    };
    const auto times = [](const std::vector<peers::BoardBar>& bars) {
        std::vector<int64_t> list;
        for (const peers::BoardBar& bar : bars)
            list.push_back(bar.time);
        return list;
    };
    EXPECT_EQ(times(board.listBars(symbol, 1, 300, noon)), times(plain(1, 300))) << "no hours: every bar";

    board.setTradingHours([&](const std::string& key, int64_t time) {
        EXPECT_EQ(key, symbol.fullKey());
        const int64_t ofDay = time % 86400;
        return ofDay >= 3600 && ofDay < 7200;
    });
    struct Case {
        int period;
        int64_t count;
        size_t size;
        int64_t last;
    };
    // Minutes: today's 60 and yesterday's last 40; half hours: two a day;
    // hours: one a day, 208 within the 5,000 hours of history.
    for (const Case& c : {Case{1, 100, 100, day + 7200 - 60}, Case{3, 5, 5, day + 5400},
                          Case{4, 300, 208, day + 3600}}) {
        SCOPED_TRACE(c.period);
        const std::vector<peers::BoardBar> bars = board.listBars(symbol, c.period, c.count, noon);
        ASSERT_EQ(bars.size(), c.size);
        EXPECT_EQ(bars.back().time, c.last);
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_GE(bars[i].time % 86400, 3600) << i;
            EXPECT_LT(bars[i].time % 86400, 7200) << i;
            if (i > 0) {
                EXPECT_GT(bars[i].time, bars[i - 1].time) << i;
            }
            const int64_t index = bars[i].time / peers::MarketBoard::periodSeconds(c.period);
            EXPECT_EQ(bars[i].close, board.bars(symbol, c.period, index, index, noon).front().close) << i;
        }
    }
    const std::vector<peers::BoardBar> minutes = board.listBars(symbol, 1, 100, noon);
    EXPECT_EQ(minutes[39].time, day - 86400 + 7200 - 60) << "yesterday's session ends the older part";
    EXPECT_EQ(minutes[40].time, day + 3600);
    // Days and longer are every bar: the program keeps them whatever the hour.
    EXPECT_EQ(times(board.listBars(symbol, 5, 30, noon)), times(plain(5, 30)));
    // Never past the history's first bar: 4,999 minutes before noon is 00:41
    // three days back, so that day's whole session is the oldest part.
    const std::vector<peers::BoardBar> all = board.listBars(symbol, 1, 1000000, noon);
    EXPECT_EQ(all.front().time, day - 3 * 86400 + 3600);
    EXPECT_EQ(all.size(), 4 * 60u);
}

TEST(MarketBoardHistory, GrowingFileGetsANewName)
{
    const peers::MarketBoard board;
    const GeneratedSymbol& symbol = board.symbols().front();
    const int period = 1;
    const int64_t step = peers::MarketBoard::periodSeconds(period);
    // A time whose bar is the second of its file: its file holds one finished
    // bar, and two a bar later.
    const int64_t fileBars = peers::MarketBoard::kFileBars;
    const int64_t now = (int64_t(1800000000) / step / fileBars * fileBars + 1) * step;
    const std::vector<std::string> before = board.historyFiles(period, now, 255, now);
    const std::vector<std::string> after = board.historyFiles(period, now + step, 255, now + step);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    auto namePart = [](const std::string& name) { return name.substr(0, name.find('.')); };
    EXPECT_NE(namePart(before.front()), namePart(after.front()));
    // The old name gives the same bytes later: one bar, finished.
    const std::string body = board.historyFile(symbol, period, namePart(before.front()), now);
    EXPECT_EQ(board.historyFile(symbol, period, namePart(before.front()), now + step), body);
    std::vector<uint8_t> bars(1 << 16);
    size_t size = bars.size();
    ASSERT_EQ(InflateData(reinterpret_cast<const uint8_t*>(body.data()), body.size(), bars.data(), size), 0);
    EXPECT_EQ(size, KLineWireBar::kSize);
    // The forming bar and bars gone from the history are no file.
    const std::string forming = "f" + std::to_string(now / step) + "-" + std::to_string(now / step);
    EXPECT_EQ(board.historyFile(symbol, period, forming, now), "");
    EXPECT_EQ(board.historyFile(symbol, period, "f1-2", now), "");
    for (const char* bad : {"f12", "f-3", "f3-", "f5-2", "f499-500", "f1-2-3", "fx-1", "f1-99999999999999999999"})
        EXPECT_EQ(board.historyFile(symbol, period, bad, now), "") << bad;
}

TEST_F(QuoteFeedTest, SymbolStatesAndSortListsReachTheirStores)
{
    ASSERT_TRUE(loadSymbolList());
    MsgPacket state;
    state.resetCmd16(CMD_SYMBOL_UPDATE);
    state.writeString("600000.SH");
    state.writeString("E");
    inject(state);
    MsgPacket unknown;
    unknown.resetCmd16(CMD_SYMBOL_UPDATE);
    unknown.writeString("NOPE.SH");
    unknown.writeString("E");
    inject(unknown);
    MsgPacket dayLine;
    dayLine.resetCmd16(CMD_DAY_LINE);
    dayLine.writeString("600000.SH");
    dayLine.writeUInt8(2);
    dayLine.writeUInt8(4);
    dayLine.writeUInt8(5);
    inject(dayLine);
    MsgPacket types;
    types.resetCmd16(CMD_SORT_TYPE_LIST);
    types.writeUInt16(1);
    types.writeUInt16(4);
    types.writeString("Gainers");
    inject(types);
    // A quote cut short does not blank the symbol's quote.
    QuoteRecord good;
    good.last = 12.5f;
    StockData::getInstance()->applyQuote("600000.SH", good);
    MsgPacket cut;
    cut.resetCmd16(CMD_QUOTE_SNAPSHOT);
    cut.writeString("600000.SH");
    cut.writeInt64(0);
    inject(cut);
    engine::Director::getInstance()->getScheduler()->update(0);
    EXPECT_TRUE(m_fakes.scene.advances.empty());
    EXPECT_EQ(StockData::getInstance()->getStockInfo("600000.SH")->quote.last, 12.5f);
    EXPECT_EQ(StockData::getInstance()->getStockInfo("600000.SH")->marketState, "E");
    EXPECT_EQ(SortListData::getInstance()->dayLines.at("600000.SH"), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(SortListData::getInstance()->sortTypes.at(4), "Gainers");
}

} // namespace
