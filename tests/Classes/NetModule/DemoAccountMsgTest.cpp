/*
 * Checks the demo account messages in both directions without a network. Requests are called on a
 * recording subclass, and the bytes they hand to sendPacket are compared with messages built by
 * hand from WireBytes. Replies go the other way: a handler gets a hand-built message, and the test
 * reads what arrived in the fakes for orders, charts, ranking, scene and notices. The fixture is
 * new for each test, but the StockData singleton and the scene pointer in NetNeighbours are
 * global, so tests that depend on them set them up first. Loops inside one test reset the recorded
 * state themselves.
 */
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/DemoAccountMsg.h"
#include "TradeFakes.h"
#include "TradeTestKit.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The demo messages on their own: what they send and the "orders ready"
// values they set are recorded.
class RecordingDemo : public DemoAccountMsg {
public:
    // Replaces the real sending, so a request ends here and its complete bytes, opcode included,
    // can be compared.
    void sendPacket(const MsgPacket& message) override
    {
        // The length is passed explicitly because messages contain zero bytes, which would end a C
        // string early.
        sent.emplace_back(reinterpret_cast<const char*>(message.data()), message.length());
    }
    // Keeps the sequence and not just the last value: handlers that take a batch are expected to
    // set 0 first and 1 when done, so {0, 1} and {1} mean different things.
    void setOrdersReady(uint8_t ready) override { readyValues.push_back(ready); }

    // One string for each sendPacket call, in sending order.
    std::vector<std::string> sent;
    // Held as int so that a failed comparison prints numbers; uint8_t would print as characters.
    std::vector<int> readyValues;
};

// Calls handlers directly through member pointers, so neither the opcode dispatch nor the receive
// queue takes part.
class DemoAccountMsgTest : public ::testing::Test {
protected:
    // Handler is a pointer to a member function of DemoAccountMsg. Callers may pass a WireBytes
    // chain, which converts to the string. The opcode in the bytes does not choose the handler
    // here, the first argument does.
    template <class Handler> void deliver(Handler handler, const std::string& bytes)
    {
        // The message lives only for this one call.
        MsgPacket message = receivedMessage(bytes);
        (demo.*handler)(message);
    }

    // Declared before demo, so the fakes are built first and destroyed last, and are there for the
    // whole life of the object that reports to them.
    TradeFakes fakes;
    RecordingDemo demo;
};

// One order report in wire order.
WireBytes& appendReport(WireBytes& bytes, const DemoOrderReport& r)
{
    // The order and width of these fields are the contract with the report parser. Nothing
    // separates two reports, so one field too many or too narrow shifts everything after it,
    // including the following reports of a page. The same buffer is returned, so reports can be
    // appended one after another.
    return bytes.text(r.orderId)
        .text(r.clientOrderId)
        .text(r.code)
        .text(r.exchange)
        .f64(r.price)
        .i64(r.hands)
        .u8(r.orderKind)
        .u8(r.side)
        .i64(r.valueA)
        .i64(r.valueB)
        .i64(r.orderTime)
        .i64(r.valueC)
        .i64(r.valueD)
        .f64(r.price2)
        .u8(r.status)
        .f64(r.price3)
        .i64(r.closeTime)
        .f64(r.profit)
        .u16(r.errorCode)
        .f64(r.stopLoss)
        .f64(r.takeProfit)
        .f64(r.valueE);
}

// Builds a report whose prices, times and spare values differ from each other, so a parser that
// swaps two fields of the same width is noticed. Only the id, the status and the order time matter
// to the history rules, hence the parameters.
DemoOrderReport report(const std::string& id, uint8_t status, int64_t orderTime = 1709600000000)
{
    DemoOrderReport r;
    r.orderId = id;
    r.clientOrderId = "c-" + id;
    r.code = "XAUUSD";
    r.exchange = "GOODS";
    r.price = 2031.25;
    r.hands = 150000;
    r.orderKind = '1';
    r.side = 'S';
    r.valueA = 11;
    r.valueB = 12;
    r.orderTime = orderTime;
    r.valueC = 13;
    r.valueD = 14;
    r.price2 = 2030.5;
    r.status = status;
    r.price3 = 2035.75;
    // One minute later, in milliseconds. It differs from the order time, so a handler that widened
    // its time range by the close time would fail the range checks.
    r.closeTime = orderTime + 60000;
    r.profit = -82.5;
    r.errorCode = 0;
    r.stopLoss = 2040;
    r.takeProfit = 2000;
    r.valueE = 0.25;
    return r;
}

// A history page (30016) of list kind `kind` with `count` closed reports,
// the n-th ordered at base + n seconds.
std::string historyPage(uint8_t kind, int count, int64_t base)
{
    // Layout: opcode (2 bytes), account (4), list kind (1), count (2), then the reports.
    // ShortHistoryPageStopsAtTheEnd patches the count by its offset, so a change here has to be
    // made there too.
    WireBytes bytes(30016);
    // The count is 16 bits wide on the wire, so `count` must not exceed 65535.
    bytes.u32(901).u8(kind).u16(uint16_t(count));
    for (int i = 0; i < count; ++i)
        appendReport(bytes, report("o" + std::to_string(i), DemoOrderReport::kClosed, base + i * 1000));
    return bytes;
}

} // namespace

// ---- requests ----

TEST_F(DemoAccountMsgTest, RequestLayouts)
{
    // The order of the rows matters. sendOrder and setStopPrices take their number from the
    // scene's running serial, giving "1", "2" and then "3", while close and cancel send the id
    // they are given and use up no serial. A new row that takes a serial shifts the numbers
    // expected below it.
    const struct {
        const char* name;
        std::function<void()> send;
        std::string bytes;
    } cases[] = {
        {"30003 limit buy with stops",
         [&] { demo.sendOrder("GOODS", "XAUUSD", 2031.25, 150000, 'B', '1', 2000, 2050, 0); },
         WireBytes(30003)
             .text("1")
             .text("XAUUSD")
             .text("GOODS")
             .f64(2031.25)
             .i64(150000)
             .u8('B')
             .u8('1')
             .f64(2000)
             .f64(2050)
             .i32(0)},
        {"30003 market sell", [&] { demo.sendOrder("FXCM", "EURUSD", 1.0834, 3, 'S', '0', 0, 0, -7); },
         WireBytes(30003).text("2").text("EURUSD").text("FXCM").f64(1.0834).i64(3).u8('S').u8('0').f64(0).f64(0).i32(
             -7)},
        {"30004 close", [&] { demo.closePosition("77", "D-1001"); },
         WireBytes(30004).text("77").text("D-1001").text("")},
        {"30013 cancel", [&] { demo.cancelOrder("78", "D-1002"); },
         WireBytes(30013).text("78").text("D-1002").text("")},
        {"30014 stops", [&] { demo.setStopPrices("D-1003", 1990.5, 2060); },
         WireBytes(30014).text("3").text("D-1003").f64(1990.5).f64(2060)},
        {"30016 history page", [&] { demo.requestHistoryPage(1, 1709596800000, 1709683199999); },
         WireBytes(30016).u8(1).i64(1709596800000).i64(1709683199999)},
        {"30017 ranking of the week", [&] { demo.requestRanking('w'); }, WireBytes(30017).u8('w')},
        {"30019 more money", [&] { demo.requestMoreMoney(); }, WireBytes(30019)},
        {"30020 statistics",
         [&] {
             // The number of symbols goes out as 32 bits ahead of the names, each in the form
             // code.exchange.
             demo.requestSymbolStats({"XAUUSD.GOODS", "EURUSD.FXCM"});
         },
         WireBytes(30020).u32(2).text("XAUUSD.GOODS").text("EURUSD.FXCM")},
    };
    // The table holds lambdas, so the requests are made here, one at a time and in table order,
    // and not while the table is built.
    for (const auto& c : cases) {
        demo.sent.clear();
        c.send();
        // Stops the test if nothing was sent, since the next line reads the first element.
        ASSERT_EQ(demo.sent.size(), 1u) << c.name;
        EXPECT_EQ(hexBytes(demo.sent[0]), hexBytes(c.bytes)) << c.name;
    }
}

// An order shows the overlay for half a second, marks the store's order as
// pending, and is reported as usage event 12 with the serial it carried.
TEST_F(DemoAccountMsgTest, OrderSideEffects)
{
    // The serial is raised before it is used: starting from 41, the order carries "42".
    fakes.scene.serial = 41;
    demo.sendOrder("GOODS", "XAUUSD", 2031.25, 150000, 'B', '0', 0, 0, 0);
    ASSERT_EQ(demo.sent.size(), 1u);
    // Skips the two opcode bytes and compares the first field: a text is a 2-byte length followed
    // by its characters, so "42" takes 4 bytes.
    EXPECT_EQ(demo.sent[0].substr(2, 4), WireBytes(0).text("42").str().substr(2));
    EXPECT_EQ(fakes.net.loading.shows, std::vector<float>{0.5f});
    EXPECT_TRUE(fakes.orders.storeFlags.orderPending);
    // The event names the symbol as code.exchange, though the message itself sends code and
    // exchange as separate fields.
    EXPECT_EQ(orderUsageEvents(), std::vector<std::string>{R"({"code": "XAUUSD.GOODS", "hand_num": 150000, "order": "42"})"});
}

// Without the main scene, code or exchange an order does nothing at all.
TEST_F(DemoAccountMsgTest, OrderNeedsSceneCodeAndExchange)
{
    // The empty exchange and empty code are tried while the scene is still set, so each call is
    // refused for its own reason. The scene is taken away only afterwards.
    demo.sendOrder("", "XAUUSD", 1, 1, 'B', '0', 0, 0, 0);
    demo.sendOrder("GOODS", "", 1, 1, 'B', '0', 0, 0, 0);
    NetNeighbours::setScene(nullptr);
    demo.sendOrder("GOODS", "XAUUSD", 1, 1, 'B', '0', 0, 0, 0);
    // The stop request also takes its serial from the scene, so it sends nothing without one.
    demo.setStopPrices("D-1", 1, 2);
    EXPECT_TRUE(demo.sent.empty());
    EXPECT_TRUE(fakes.net.loading.shows.empty());
    EXPECT_FALSE(fakes.orders.storeFlags.orderPending);
    EXPECT_TRUE(orderUsageEvents().empty());
}

// Covers what the requests change locally at the moment of sending, before any reply is delivered.
TEST_F(DemoAccountMsgTest, CloseCancelAndHistoryMarkTheStore)
{
    demo.closePosition("5", "D-1");
    EXPECT_TRUE(fakes.orders.storeFlags.closePending);
    demo.cancelOrder("6", "D-2");
    // The record is erased by the order id, the second argument, and not by the "6" sent in front
    // of it.
    EXPECT_EQ(fakes.orders.erased, std::vector<std::string>{"D-2"});
    EXPECT_EQ(fakes.net.loading.shows, (std::vector<float>{0.5f, 0.5f}));
    demo.requestHistoryPage(0, 0, 1);
    EXPECT_TRUE(fakes.orders.storeFlags.historyLoading);
    // An empty symbol list sends nothing, so the count stays at 3: close, cancel and history page.
    demo.requestSymbolStats({});
    EXPECT_EQ(demo.sent.size(), 3u);
}

// ---- handlers ----

TEST_F(DemoAccountMsgTest, ApplyMoneyResults)
{
    // Results 0 to 2 have a text of their own. 3 and everything above share the text of 3, up to
    // 65535, the largest value the field can hold.
    for (uint16_t result : {0, 1, 2, 3, 7, 65535})
        deliver(&DemoAccountMsg::HandleApplyMoney, WireBytes(30019).u32(0).u16(result));
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"applyMoneyMsg0 5.0", "applyMoneyMsg1 5.0", "applyMoneyMsg2 5.0",
                                        "applyMoneyMsg3 5.0", "applyMoneyMsg3 5.0", "applyMoneyMsg3 5.0"}));
}

// The second message arrives with the scene gone and must be dropped, so the charts still hold the
// first one alone.
TEST_F(DemoAccountMsgTest, SymbolStatsReachTheChartsWhileTheSceneExists)
{
    deliver(&DemoAccountMsg::HandleSymbolStats, WireBytes(30020).u32(0).text("XAUUSD.GOODS").u32(63).u32(37));
    NetNeighbours::setScene(nullptr);
    deliver(&DemoAccountMsg::HandleSymbolStats, WireBytes(30020).u32(0).text("EURUSD.FXCM").u32(1).u32(2));
    EXPECT_EQ(fakes.charts.ratios, std::vector<std::string>{"XAUUSD.GOODS 63 37"});
}

// Texts of an entry: user id, name, B and C with six decimals, A with two
// ("0" below 0.01).
TEST_F(DemoAccountMsgTest, RankingEntry)
{
    // The wire carries A, B, C, but the texts show B, C, A: 1234.567 comes first in the message
    // and appears last as "1234.57". The second entry has A = -0.004, which is below 0.01 and
    // becomes "0", while C = -3 keeps its sign.
    deliver(&DemoAccountMsg::HandleRankingEntry,
            WireBytes(30011).u32(0).text("Li Lei").u8('m').i64(80012).f64(1234.567).f64(0.1234567).f64(2.5));
    deliver(&DemoAccountMsg::HandleRankingEntry,
            WireBytes(30011).u32(0).text("Han").u8('d').i64(7).f64(-0.004).f64(0).f64(-3));
    ASSERT_EQ(fakes.ranking.entries.size(), 2u);
    // Taken only after both entries were delivered, because a growing vector may move its elements
    // and leave the reference dangling.
    const FakeRanking::Entry& first = fakes.ranking.entries[0];
    EXPECT_EQ(first.key, "80012");
    EXPECT_EQ(first.record.userId, 80012);
    EXPECT_EQ(first.record.texts, (std::vector<std::string>{"80012", "Li Lei", "0.123457", "2.5", "1234.57"}));
    EXPECT_EQ(first.period, 'm');
    EXPECT_FALSE(first.own);
    EXPECT_EQ(fakes.ranking.entries[1].record.texts, (std::vector<std::string>{"7", "Han", "0", "-3", "0"}));
    // A single entry does not notify the ranking panel; the list handler does that.
    EXPECT_TRUE(fakes.ranking.posted.empty());
}

// Count 3: the own entry, then places 1 and 2, all under the own entry's
// period, then the ranking panel is told.
TEST_F(DemoAccountMsgTest, RankingListStoresOwnEntryThenPlaces)
{
    // Only the own entry carries a period and a user id. The places after it hold a name and three
    // numbers, so their key and first text come from their position: "second" gets "2".
    deliver(&DemoAccountMsg::HandleRankingList, WireBytes(30018)
                                                    .u32(0)
                                                    .u32(3)
                                                    .text("me")
                                                    .u8('w')
                                                    .i64(80012)
                                                    .f64(10)
                                                    .f64(1)
                                                    .f64(2)
                                                    .text("first")
                                                    .f64(500)
                                                    .f64(5)
                                                    .f64(6)
                                                    .text("second")
                                                    .f64(400)
                                                    .f64(4)
                                                    .f64(3));
    ASSERT_EQ(fakes.ranking.entries.size(), 3u);
    const char* keys[] = {"80012", "1", "2"};
    const char* names[] = {"me", "first", "second"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fakes.ranking.entries[i].key, keys[i]);
        EXPECT_EQ(fakes.ranking.entries[i].record.texts[1], names[i]);
        EXPECT_EQ(fakes.ranking.entries[i].period, 'w');
        // Only the first entry of the list is marked as the user's own.
        EXPECT_EQ(fakes.ranking.entries[i].own, i == 0);
    }
    EXPECT_EQ(fakes.ranking.entries[2].record.texts, (std::vector<std::string>{"2", "second", "4", "3", "400"}));
    EXPECT_EQ(fakes.ranking.posted, std::vector<int>{'w'});
}

// Count 0 is nothing; a count beyond the entries present stops at the end of
// the message, with the whole entries kept.
TEST_F(DemoAccountMsgTest, RankingListEmptyAndShort)
{
    // With count 0 there is no own entry to take a period from, and the panel is not told either.
    deliver(&DemoAccountMsg::HandleRankingList, WireBytes(30018).u32(0).u32(0));
    EXPECT_TRUE(fakes.ranking.entries.empty());
    EXPECT_TRUE(fakes.ranking.posted.empty());
    // The announced count is close to the 32-bit maximum, so the loop has to end with the data and
    // not with the count. "cut" has one of its three numbers and is not stored, which leaves the
    // own entry and place 1.
    deliver(&DemoAccountMsg::HandleRankingList, WireBytes(30018)
                                                    .u32(0)
                                                    .u32(4000000000u)
                                                    .text("me")
                                                    .u8('a')
                                                    .i64(5)
                                                    .f64(1)
                                                    .f64(1)
                                                    .f64(1)
                                                    .text("first")
                                                    .f64(2)
                                                    .f64(2)
                                                    .f64(2)
                                                    .text("cut")
                                                    .f64(3));
    ASSERT_EQ(fakes.ranking.entries.size(), 2u);
    EXPECT_EQ(fakes.ranking.entries[1].key, "1");
}

// A NaN margin is logged and taken as 0; amounts below 0.000001 are 0.
TEST_F(DemoAccountMsgTest, AccountData)
{
    LogWatch log;
    // The cut to 0 goes by magnitude: 0.0000004 becomes 0, but -12.25 is kept. The last number,
    // 777, is not among the five values handed to the store.
    deliver(&DemoAccountMsg::transactionDataCallback, WireBytes(30010)
                                                          .u32(0)
                                                          .f64(100000.5)
                                                          .f64(std::numeric_limits<double>::quiet_NaN())
                                                          .u32(9)
                                                          .f64(0.0000004)
                                                          .f64(-12.25)
                                                          .f64(777));
    EXPECT_EQ(fakes.orders.accountData, (std::vector<double>{100000.5, 0, 9, 0, -12.25}));
    EXPECT_TRUE(log.contains("error: transactionDataCallback TakeTheMargin is NAN"));
}

namespace {

std::string position(const std::string& code, const std::string& exchange, int64_t hands, uint8_t side)
{
    return WireBytes(30008).u32(901).text(code).text(exchange).i64(hands).u8(side).f64(2031.256).f64(3.5).f64(
        -0.0000001);
}

} // namespace

// Before the symbol list is loaded the message itself stands in for the
// symbol (no name, the price as "%g"); hands 0 removes the record of that
// symbol and side and stores nothing.
TEST_F(DemoAccountMsgTest, PositionsBeforeTheSymbolList)
{
    // A symbol list that an earlier case loaded goes: this one has none.
    StockData::destroyInstance();
    // Makes sure the new instance starts without a list; otherwise the handler would take the
    // other path, tested below.
    ASSERT_FALSE(StockData::getInstance()->isLoaded());
    deliver(&DemoAccountMsg::transactionPositionCallback, position("USDJPY", "FXCM", 5, 'B'));
    // Checked before the lookup by [], which would insert an empty record for a missing key. The
    // key is code.exchange.side.
    ASSERT_EQ(fakes.orders.positions.count("USDJPY.FXCM.B"), 1u);
    const DemoPositionRecord& record = fakes.orders.positions["USDJPY.FXCM.B"];
    EXPECT_TRUE(record.isLong);
    EXPECT_EQ(record.texts,
              (std::vector<std::string>{"FXCM", "", "USDJPY", "recordCastMore", "5", "0", "2031.26", "3.5"}));

    // Removes the record that `record` refers to, so the checks on it have to come before this.
    deliver(&DemoAccountMsg::transactionPositionCallback, position("USDJPY", "FXCM", 0, 'B'));
    EXPECT_EQ(fakes.orders.removed, std::vector<std::string>{"USDJPY.FXCM.B"});
    EXPECT_TRUE(fakes.orders.positions.empty());
}

// With the symbol list loaded: the symbol's exchange, name and decimals, five
// implied decimals in the hands of quantity type 1; a symbol that the list
// does not know is dropped with a log line.
TEST_F(DemoAccountMsgTest, PositionsOfTheSymbolList)
{
    StockData* store = StockData::getInstance();
    // The singleton may still hold a list from an earlier test. Loading takes two steps: the
    // compressed list is parsed, then installed.
    if (!store->isLoaded()) {
        const std::vector<uint8_t> list = compressed(symbolListJson(generatedSymbols(2)));
        ASSERT_TRUE(store->parseSymbleList(list.data(), list.size(), false));
        ASSERT_TRUE(store->installParsedList());
    }
    const StockInfo* gold = store->getStockInfo("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    // Set before the delivery because the handler needs the quantity type while it builds the
    // text. With type 1, hands of -250000 become 250000 / 100000 = "2.5": the text drops the sign,
    // the record keeps it.
    fakes.orders.typeTags["XAUUSD.GOODS"] = 1;
    deliver(&DemoAccountMsg::transactionPositionCallback, position("XAUUSD", "GOODS", -250000, 'S'));
    ASSERT_EQ(fakes.orders.positions.count("XAUUSD.GOODS.S"), 1u);
    const DemoPositionRecord& record = fakes.orders.positions["XAUUSD.GOODS.S"];
    EXPECT_FALSE(record.isLong);
    EXPECT_EQ(record.hands, -250000);
    EXPECT_EQ(record.profit, 0);
    EXPECT_FALSE(record.profitNegative);
    EXPECT_EQ(record.symbolKey, "XAUUSD.GOODS");
    EXPECT_EQ(record.texts, (std::vector<std::string>{"GOODS", gold->name, "XAUUSD", "recordAirdrop", "2.5", "0",
                                                      "2031.26", "3.5"}));

    LogWatch log;
    // The size stays 1 because the gold position from above is still there and the unknown symbol
    // adds nothing.
    deliver(&DemoAccountMsg::transactionPositionCallback, position("NOPE", "GOODS", 5, 'B'));
    EXPECT_EQ(fakes.orders.positions.size(), 1u);
    EXPECT_TRUE(log.contains("error: TransactionPositionCallback Code is nil, account 901, varietyName  NOPE"));
}

// Unlike a page, a single report is not bracketed by a 0: the ready value is set once, to 1.
TEST_F(DemoAccountMsgTest, HistoryOrderIsHandedOverWithItsAccount)
{
    WireBytes bytes(30007);
    bytes.u32(901);
    appendReport(bytes, report("D-9", DemoOrderReport::kFilled));
    deliver(&DemoAccountMsg::HandleHistoryOrder, bytes);
    ASSERT_EQ(fakes.orders.reports.size(), 1u);
    const DemoOrderReport& got = fakes.orders.reports[0];
    // Built a second time from the same arguments, so each expected value comes from report() and
    // is not repeated here.
    const DemoOrderReport want = report("D-9", DemoOrderReport::kFilled);
    EXPECT_EQ(fakes.orders.accounts[0], 901u);
    EXPECT_EQ(got.orderId, want.orderId);
    EXPECT_EQ(got.clientOrderId, want.clientOrderId);
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.exchange, want.exchange);
    EXPECT_EQ(got.price, want.price);
    EXPECT_EQ(got.hands, want.hands);
    EXPECT_EQ(got.orderKind, want.orderKind);
    EXPECT_EQ(got.side, want.side);
    EXPECT_EQ(got.valueA, want.valueA);
    EXPECT_EQ(got.orderTime, want.orderTime);
    EXPECT_EQ(got.valueC, want.valueC);
    EXPECT_EQ(got.price2, want.price2);
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.price3, want.price3);
    EXPECT_EQ(got.closeTime, want.closeTime);
    EXPECT_EQ(got.profit, want.profit);
    EXPECT_EQ(got.stopLoss, want.stopLoss);
    EXPECT_EQ(got.takeProfit, want.takeProfit);
    EXPECT_EQ(got.valueE, want.valueE);
    EXPECT_EQ(demo.readyValues, std::vector<int>{1});
}

// A page of fewer than 100 closed reports of a range (list kind not 0) is
// the range's last; 100 may have more behind them. The range's times widen
// to the reports' order times.
TEST_F(DemoAccountMsgTest, HistoryPageOfARange)
{
    const int64_t base = 1709600000000;
    for (int count : {99, 100}) {
        // The fakes live through both rounds, so flags and recordings are cleared for each count.
        // historyLoading starts as true to show that the handler clears it.
        fakes.orders.storeFlags = DemoOrderFlags();
        fakes.orders.storeFlags.historyLoading = true;
        fakes.orders.flagsAtUpdate.clear();
        demo.readyValues.clear();
        deliver(&DemoAccountMsg::HandleHistoryPage, historyPage(1, count, base));
        const DemoOrderFlags& flags = fakes.orders.storeFlags;
        EXPECT_EQ(flags.rangeComplete, count == 99) << count;
        EXPECT_FALSE(flags.historyComplete) << count;
        EXPECT_EQ(flags.rangeFirstTime, base) << count;
        // With 99 reports the last time is base + 98000. The whole-history flags and times must
        // stay untouched, since this page belongs to a range.
        EXPECT_EQ(flags.rangeLastTime, base + (count - 1) * 1000) << count;
        EXPECT_EQ(flags.historyFirstTime, 0) << count;
        EXPECT_FALSE(flags.historyLoading) << count;
        EXPECT_FALSE(flags.holdUpdates) << count;
        EXPECT_EQ(demo.readyValues, (std::vector<int>{0, 1})) << count;
        // The store is updated once for the whole page, not once per report.
        EXPECT_EQ(fakes.orders.flagsAtUpdate.size(), 1u) << count;
    }
}

// The whole history (list kind 0) widens the history times, from what the
// store held; reports that are not closed or that the store refuses do not
// count.
TEST_F(DemoAccountMsgTest, HistoryPageOfTheWholeHistory)
{
    // The known span starts as 5 s to 6 s past 1709600000000. Report "a" at 1 s pulls the start
    // down and "c" at 9 s pushes the end up. "b" is not closed and the one with the empty id is
    // refused; both are older than "a", so counting either would show in the first time.
    fakes.orders.storeFlags.historyFirstTime = 1709600005000;
    fakes.orders.storeFlags.historyLastTime = 1709600006000;
    WireBytes bytes(30016);
    bytes.u32(901).u8(0).u16(4);
    appendReport(bytes, report("a", DemoOrderReport::kClosed, 1709600001000));
    appendReport(bytes, report("b", DemoOrderReport::kFilled, 1709500000000));
    appendReport(bytes, report("", DemoOrderReport::kClosed, 1709400000000));
    appendReport(bytes, report("c", DemoOrderReport::kClosed, 1709600009000));
    deliver(&DemoAccountMsg::HandleHistoryPage, bytes);
    // All four reports are handed to the store; the filtering concerns only the times.
    EXPECT_EQ(fakes.orders.reports.size(), 4u);
    EXPECT_EQ(fakes.orders.storeFlags.historyFirstTime, 1709600001000);
    EXPECT_EQ(fakes.orders.storeFlags.historyLastTime, 1709600009000);
    EXPECT_FALSE(fakes.orders.storeFlags.rangeComplete);
    EXPECT_EQ(fakes.orders.storeFlags.rangeFirstTime, 0);
}

// An empty page ends the history of its kind.
TEST_F(DemoAccountMsgTest, EmptyHistoryPage)
{
    // Kind 0 is the whole history, and 2 stands for the other kinds, which all mean a range.
    for (uint8_t kind : {0, 2}) {
        fakes.orders.storeFlags = DemoOrderFlags();
        fakes.orders.storeFlags.historyLoading = true;
        deliver(&DemoAccountMsg::HandleHistoryPage, WireBytes(30016).u32(901).u8(kind).u16(0));
        EXPECT_EQ(fakes.orders.storeFlags.historyComplete, kind == 0);
        EXPECT_EQ(fakes.orders.storeFlags.rangeComplete, kind != 0);
        EXPECT_FALSE(fakes.orders.storeFlags.historyLoading);
    }
    // Both kinds remove the end row and update once. No ready value is set, since there were no
    // reports to take.
    EXPECT_EQ(fakes.orders.historyEndRowsRemoved, 2);
    EXPECT_EQ(fakes.orders.updates, (std::vector<std::string>{"1", "1"}));
    EXPECT_TRUE(demo.readyValues.empty());
}

// A page that announces more reports than it holds hands over the whole
// ones and stops at the end of the message.
TEST_F(DemoAccountMsgTest, ShortHistoryPageStopsAtTheEnd)
{
    std::string bytes = historyPage(1, 2, 1709600000000);
    // Offset 7 follows the opcode (2), account (4) and kind (1) and is the low byte of the
    // little-endian count, so the page now announces 5 reports but holds 2.
    bytes[7] = 5; // the count
    // Cuts into the last 8-byte number of the second report, which leaves only the first one
    // whole.
    bytes.resize(bytes.size() - 3);
    deliver(&DemoAccountMsg::HandleHistoryPage, bytes);
    EXPECT_EQ(fakes.orders.reports.size(), 1u);
    // A short page must still finish the sequence: ready goes back to 1 and the hold on updates is
    // lifted, or the store would stay frozen.
    EXPECT_EQ(demo.readyValues, (std::vector<int>{0, 1}));
    EXPECT_FALSE(fakes.orders.storeFlags.holdUpdates);
}

// The order list: a closed report taken reopens the history, which counts as
// complete again when the store holds no closed or canceled record.
TEST_F(DemoAccountMsgTest, MultiOrderReport)
{
    LogWatch log;
    // An empty list completes the history and updates the store, but refreshes no markers and sets
    // no ready values, as the totals further down show.
    deliver(&DemoAccountMsg::HandleMultiorderReport, WireBytes(30022).u32(901).u16(0));
    EXPECT_TRUE(fakes.orders.storeFlags.historyComplete);
    EXPECT_EQ(fakes.scene.markerRefreshes, 0);

    WireBytes bytes(30022);
    bytes.u32(901).u16(2);
    appendReport(bytes, report("a", DemoOrderReport::kNew));
    appendReport(bytes, report("b", DemoOrderReport::kClosed));
    deliver(&DemoAccountMsg::HandleMultiorderReport, bytes);
    EXPECT_FALSE(fakes.orders.storeFlags.historyComplete);
    EXPECT_FALSE(fakes.orders.storeFlags.holdUpdates);
    EXPECT_EQ(demo.readyValues, (std::vector<int>{0, 1}));
    EXPECT_EQ(fakes.scene.markerRefreshes, 1);
    // One update from the empty list and one from the list of two reports.
    EXPECT_EQ(fakes.orders.updates, (std::vector<std::string>{"1", "1"}));
    // The hold has to be lifted before the update is made, not after it.
    EXPECT_TRUE(fakes.orders.flagsAtUpdate.back().holdUpdates == false);
    EXPECT_TRUE(log.contains("HandleMultiorderReport 0"));
    EXPECT_TRUE(log.contains("HandleMultiorderReport 2"));

    WireBytes open(30022);
    open.u32(901).u16(1);
    appendReport(open, report("c", DemoOrderReport::kNew));
    // Tells the fake store to report no closed records. The list then brings only a new order, so
    // the history that "b" had reopened counts as complete again.
    fakes.orders.closedRecords = 0;
    deliver(&DemoAccountMsg::HandleMultiorderReport, open);
    EXPECT_TRUE(fakes.orders.storeFlags.historyComplete);
}
