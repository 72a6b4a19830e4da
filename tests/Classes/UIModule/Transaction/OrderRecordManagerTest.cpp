// The demo account's store: tickets and their notices, lists, positions,
// floating profit and figures.
#include "TransactionFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// Milliseconds since 1970 of a UTC time.
int64_t utcMs(int year, int month, int day, int hour, int minute)
{
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    // timegm reads the fields as UTC whatever the local zone is, so these times hold under a
    // ZoneGuard too. The cast comes before the multiplication, which is therefore done in 64 bits.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return int64_t(timegm(&t)) * 1000;
}

// The keys of the rows.
Texts keysOf(const OrderRecordManager::OrderRows& rows)
{
    // Day headers and the load-more row are rows as well. They appear among the tickets under keys
    // such as "2024/3/5" and "historyEnd", so one comparison checks both grouping and order.
    Texts keys;
    for (const OrderRow& row : rows)
        keys.push_back(row.key);
    return keys;
}

// Counts "updateOrder" by kind while it lives.
struct UpdateProbe {
    // Listens from construction on, so a test creates the probe after the steps whose
    // announcements it does not want to see.
    UpdateProbe()
    {
        engine::Director* director = engine::Director::getInstance();
        listener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), OrderRecordManager::kUpdateOrderEvent, [this](engine::EventCustom* event) {
                // Just the kind is copied out, since the event's data belongs to the sender.
                kinds.push_back(static_cast<UpdateOrderEventData*>(event->getUserData())->kind);
            });
    }
    // The listener's function holds this object's address, so it has to be removed before the
    // probe goes.
    ~UpdateProbe() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
    // A copy would share the listener and remove it a second time, while the function kept writing
    // to the first probe.
    UpdateProbe(const UpdateProbe&) = delete;
    UpdateProbe& operator=(const UpdateProbe&) = delete;
    engine::EventListenerCustom* listener;
    // In the order of arrival, repeats included.
    std::vector<int32_t> kinds;
};

// Registers the store with TradeNeighbours, so that messages handled by the network module reach
// it too. The registration is undone before the base fixture is torn down.
class OrderRecordManagerTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        TradeNeighbours::setOrders(store());
    }
    void TearDown() override
    {
        TradeNeighbours::setOrders(nullptr);
        TransactionTest::TearDown();
    }

    // Feeds one report to the store as the server's messages do. False means the row was refused.
    static bool take(const DemoOrderReport& r) { return store()->deaWithHistoryOrder(7, r); }
};

} // namespace

TEST_F(OrderRecordManagerTest, NewOrderWithTheOrderMarkIsNotifiedOnceThenFilledInPlace)
{
    // The mark says that the user is waiting for the answer to an order. The first report uses it
    // up, which is why the later fill brings no second notice.
    store()->setOrderNoticePending(true);
    ASSERT_TRUE(take(report("11", '0')));
    EXPECT_EQ(tradeTitles(), Texts{"0 orderSuccess"});
    EXPECT_FALSE(store()->isOrderNoticePending());
    EXPECT_TRUE(store()->hasNewOrder());
    // The pointer is kept across the next report on purpose: the fill must change this same
    // record, not put a new one in its place.
    DemoOrderRecord* ticket = store()->findRecord("11");
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->detail.texts[DemoOrderDetail::kStatusText], "OrderStatus_New");
    EXPECT_EQ(ticket->detail.isNew, 1);

    ASSERT_TRUE(take(report("11", '2')));
    EXPECT_EQ(notices.tradeNotices.size(), 1u);
    EXPECT_EQ(ticket->detail.texts[DemoOrderDetail::kStatusText], "OrderStatus_Filled");
    EXPECT_EQ(ticket->detail.isNew, 0);
    EXPECT_EQ(keysOf(store()->getOrderList(0, false)), Texts{"11"});
}

// A refused row stores nothing; it is shown only when the user is waiting
// for it.
TEST_F(OrderRecordManagerTest, ErrorRowsAreShownOnlyToAWaitingUser)
{
    // The two marks that make a user count as waiting, and the notices expected for them.
    struct Case {
        const char* name;
        bool orderMark;
        bool closeNotice;
        Texts shown;
    };
    const Case cases[] = {
        {"nobody waits", false, false, {}},
        {"order sent", true, false, {"1 orderError_3"}},
        {"close asked", false, true, {"1 orderError_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store and one list of notices, so both are emptied before each.
        store()->resetForTests();
        notices.tradeNotices.clear();
        store()->setOrderNoticePending(c.orderMark);
        if (c.closeNotice)
            store()->addCloseNotice("12");
        DemoOrderReport r = report("12", '5');
        // The number picks the text: 3 becomes "orderError_3".
        r.errorCode = 3;
        EXPECT_FALSE(take(r));
        EXPECT_EQ(tradeTitles(), c.shown);
        EXPECT_EQ(store()->findRecord("12"), nullptr);
        // Both marks are down afterwards, whichever was set. A mark left up would give the next
        // report a notice it is not due.
        EXPECT_FALSE(store()->isOrderNoticePending());
        EXPECT_FALSE(store()->hasCloseNotice("12"));
    }
}

TEST_F(OrderRecordManagerTest, InvalidRowsAreRefusedWithTheirNotices)
{
    DemoOrderReport noCode = report("1", '2');
    noCode.code.clear();
    // Set so that the refusal has something to clear: a row without a code ends the wait as well.
    store()->setOrderNoticePending(true);
    EXPECT_FALSE(take(noCode));
    EXPECT_FALSE(store()->isOrderNoticePending());
    DemoOrderReport badStatus = report("2", '9');
    EXPECT_FALSE(take(badStatus));
    // One notice per refused row, in order: the missing code first, then the unknown status.
    EXPECT_EQ(notices.keyNotices, (Texts{"unknowErr 5.0", "billingErr1 5.0"}));
    store()->setCancelNoticePending(true);
    // A row without a ticket number is refused too. With a cancel pending, the user is told that
    // it failed and the mark is cleared.
    EXPECT_FALSE(take(report("", '0')));
    EXPECT_EQ(tradeTitles(), Texts{"1 orderFailed"});
    EXPECT_FALSE(store()->isCancelNoticePending());
    EXPECT_EQ(store()->countClosedRecords(), 0);
    EXPECT_TRUE(store()->getOrderList(0, true).empty());
}

TEST_F(OrderRecordManagerTest, HandsAndTextsFollowTheHandType)
{
    DemoOrderReport r = report("3", '2');
    r.code = "EURUSD";
    r.exchange = "FXCM";
    // This symbol counts 100000 to a hand, so 250000 reads "2.5".
    r.hands = 250000;
    r.side = 'S';
    r.orderKind = '1';
    ASSERT_TRUE(take(r));
    const DemoOrderDetail& d = store()->findRecord("3")->detail;
    EXPECT_EQ(d.texts[DemoOrderDetail::kHandsText], "2.5");
    EXPECT_EQ(d.texts[DemoOrderDetail::kOpenTimeText], "2024/03/05 10:00:00");
    // The ticket has no closing time yet, and a time of 0 is written as zeros rather than as a day
    // in 1970.
    EXPECT_EQ(d.texts[DemoOrderDetail::kCloseTimeText], "0000/00/00 00:00:00");
    EXPECT_EQ(d.texts[DemoOrderDetail::kSideText], "stockTickSel");
    EXPECT_EQ(d.texts[DemoOrderDetail::kPriceKindText], "transactionLimitPrice");
    // Before the symbol list the symbol has no name.
    EXPECT_EQ(d.texts[DemoOrderDetail::kNameText], "");
    EXPECT_EQ(d.texts[DemoOrderDetail::kExchangeText], "FXCM");
}

TEST_F(OrderRecordManagerTest, OpenTicketsOfSymbolsTheListLacksAreKeptAndCanBeClosed)
{
    // The list has to be loaded first. Without it the name would merely be empty, as in the test
    // above, and the symbol would not count as expired.
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    DemoOrderReport gone = report("4", '2');
    gone.code = "GONE";
    ASSERT_TRUE(take(gone));
    const DemoOrderDetail& d = store()->findRecord("4")->detail;
    EXPECT_EQ(d.texts[DemoOrderDetail::kNameText], LanguageDataBase::getText("agreementExpire"));
    EXPECT_EQ(keysOf(store()->getOrderList(0, false)), Texts{"4"});

    // Stands for the user's request to close. Because of it the report below brings a notice.
    store()->addCloseNotice("4");
    gone.status = '6';
    gone.closeTime = gone.orderTime + 60000;
    ASSERT_TRUE(take(gone));
    EXPECT_EQ(tradeTitles(), Texts{"0 orderClosed"});
    // The ticket changes lists on closing: it leaves the open ones and is counted among the
    // closed.
    EXPECT_TRUE(store()->getOrderList(0, false).empty());
    EXPECT_EQ(store()->countClosedRecords(), 1);
}

TEST_F(OrderRecordManagerTest, TicketAndPositionNamesFollowALanguageSwitch)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    // Taken in English: the stored texts are English until the switch.
    ASSERT_TRUE(take(report("open", '2')));
    DemoOrderReport closed = report("closed", '6');
    closed.closeTime = closed.orderTime + 60000;
    ASSERT_TRUE(take(closed));
    DemoOrderReport gone = report("gone", '2');
    gone.code = "GONE";
    ASSERT_TRUE(take(gone));
    DemoPositionRecord position;
    position.symbolKey = "XAUUSD.GOODS";
    // The texts are written by index, with the name at 1 and the profit at 5, so a position needs
    // its eight entries from the start.
    position.texts.assign(8, "-");
    // The key of a position is its symbol's key with a letter for the side, while symbolKey inside
    // the record goes without the letter.
    store()->setRecord("XAUUSD.GOODS.B", position);

    struct Step {
        int language;
        const char* gold;
        const char* expired;
    };
    // Chinese comes twice, so the names must also survive the way back. The expired ticket has no
    // symbol to take a name from and follows through the general text.
    const Step steps[] = {
        {LanguageDataBase::kChinese, "伦敦金", "合约已过期"},
        {LanguageDataBase::kEnglish, "Spot Gold", "Contract expired"},
        {LanguageDataBase::kChinese, "伦敦金", "合约已过期"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language);
        // A new probe for each step, so the kinds found belong to this switch and not to the one
        // before.
        UpdateProbe probe;
        changeLanguage(step.language);
        EXPECT_EQ(store()->findRecord("open")->detail.texts[DemoOrderDetail::kNameText], step.gold);
        EXPECT_EQ(store()->findRecord("closed")->detail.texts[DemoOrderDetail::kNameText], step.gold);
        EXPECT_EQ(store()->findRecord("gone")->detail.texts[DemoOrderDetail::kNameText], step.expired);
        EXPECT_EQ(store()->findPosition("XAUUSD.GOODS.B")->record.texts[1], step.gold);
        // The lists are told to show the new texts.
        for (int32_t kind : {OrderRecordManager::kPositionsChanged, OrderRecordManager::kHistoryChanged,
                             OrderRecordManager::kOpenTicketsChanged})
            EXPECT_NE(std::find(probe.kinds.begin(), probe.kinds.end(), kind), probe.kinds.end()) << kind;
    }
}

TEST_F(OrderRecordManagerTest, ClosingMovesTheTicketAndAnnouncesBothLists)
{
    ASSERT_TRUE(take(report("5", '2')));
    // Created after the ticket was opened, so that announcement is not counted.
    UpdateProbe probe;
    DemoOrderReport closed = report("5", '6');
    closed.closeTime = closed.orderTime + 1000;
    ASSERT_TRUE(take(closed));
    // The history is announced first, then the open tickets, once each.
    EXPECT_EQ(probe.kinds, (std::vector<int32_t>{OrderRecordManager::kHistoryChanged,
                                                  OrderRecordManager::kOpenTicketsChanged}));
    EXPECT_TRUE(store()->getOrderList(0, false).empty());
    EXPECT_EQ(keysOf(store()->getHistoryList(0, false)), (Texts{"2024/3/5", "5", "historyEnd"}));

    // While held, nothing is announced.
    probe.kinds.clear();
    store()->setEventsHeld(true);
    ASSERT_TRUE(take(report("6", '2')));
    store()->postUpdateOrder(true, "");
    // The release comes before the check: what was announced while held is dropped, not delivered
    // late.
    store()->setEventsHeld(false);
    EXPECT_TRUE(probe.kinds.empty());
}

// A filled ticket with a stop is closed by the server: its close is notified;
// a cancel request drops the ticket's close notice.
TEST_F(OrderRecordManagerTest, StopsOfAFilledTicketMakeItsCloseNotified)
{
    DemoOrderReport r = report("7", '2');
    // The smallest stop is still a stop, so a comparison that rounds it to zero would lose the
    // notice.
    r.stopLoss = 0.00001;
    ASSERT_TRUE(take(r));
    EXPECT_TRUE(store()->hasCloseNotice("7"));
    store()->eraseByKey("7");
    EXPECT_FALSE(store()->hasCloseNotice("7"));
    r.stopLoss = 1990;
    // A second ticket takes the case to its end, since the first one's notice has just been
    // dropped.
    r.orderId = "8";
    ASSERT_TRUE(take(r));
    r.status = '6';
    ASSERT_TRUE(take(r));
    EXPECT_EQ(tradeTitles(), Texts{"0 orderClosed"});
}

// Stops that come later, with the fill of an order first reported new or
// in the answer to a change of stops, make the close notified too: a
// position closed by its own stop says so.
TEST_F(OrderRecordManagerTest, StopsSetAfterTheFirstReportMakeTheCloseNotified)
{
    // The status of the first report: new for one case, already filled for the other. The case's
    // name serves as the ticket's number, which keeps the two apart in one store.
    const struct {
        const char* name;
        char first;
    } cases[] = {{"filled after it was new", '0'}, {"stops changed while held", '2'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.tradeNotices.clear();
        DemoOrderReport r = report(c.name, c.first);
        ASSERT_TRUE(take(r));
        // Without a stop nothing is noted yet.
        EXPECT_FALSE(store()->hasCloseNotice(c.name));
        r.status = '2';
        // One of the two stops is enough.
        r.takeProfit = 2010;
        ASSERT_TRUE(take(r));
        EXPECT_TRUE(store()->hasCloseNotice(c.name));
        r.status = '6';
        ASSERT_TRUE(take(r));
        EXPECT_EQ(tradeTitles(), Texts{"0 orderClosed"});
    }
}

TEST_F(OrderRecordManagerTest, HistoryRowsHaveDayHeadersInLocalTimeAndEndWithLoadMore)
{
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        ZoneGuard local(zone);
        store()->resetForTests();
        // Local opening times: the offset of the zone is taken back.
        const int64_t offset = std::string(zone) == "UTC" ? 0 : 8 * 3600 * 1000;
        const int64_t times[] = {utcMs(2024, 3, 5, 9, 0) - offset, utcMs(2024, 3, 4, 15, 0) - offset,
                                 utcMs(2024, 3, 5, 10, 0) - offset};
        // Handed in out of order: 9:00, the day before at 15:00, then 10:00. The list has to sort
        // them, the latest first.
        const char* ids[] = {"b", "c", "a"};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(take(report(ids[i], '6', times[i])));
        EXPECT_EQ(keysOf(store()->getHistoryList(0, false)),
                  (Texts{"2024/3/5", "a", "b", "2024/3/4", "c", "historyEnd"}));
        EXPECT_EQ(store()->findRecord("a")->detail.texts[DemoOrderDetail::kOpenTimeText], "2024/03/05 10:00:00");

        // The server has nothing older: the load-more row goes.
        MsgPacket empty = receivedMessage(WireBytes(30016).u32(7).u8(0).u16(0));
        // A page with no tickets marks the history as complete. The message goes through the
        // network handler, so this also checks that the handler finds the store.
        CHandleTransactionMsg::getInstance()->HandleHistoryPage(empty);
        EXPECT_TRUE(store()->isHistoryComplete());
        EXPECT_EQ(keysOf(store()->getHistoryList(0, false)),
                  (Texts{"2024/3/5", "a", "b", "2024/3/4", "c"}));
        // Asked with true as well, the list has the same rows as the one kept.
        EXPECT_EQ(keysOf(store()->getHistoryList(0, true)), (Texts{"2024/3/5", "a", "b", "2024/3/4", "c"}));
    }
}

// Days on which the clocks change are 23 or 25 hours long: every ticket still
// goes under the header of its own local day.
TEST_F(OrderRecordManagerTest, DayHeadersHoldAcrossTheDaysTheClocksChange)
{
    ZoneGuard local("America/New_York");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, int64_t>> tickets;
        Texts rows;
    } cases[] = {
        // 2024-03-10: 02:00 EST becomes 03:00 EDT.
        {"spring",
         {{"f", utcMs(2024, 3, 10, 4, 30)},   // 3/9 23:30 EST
          {"e", utcMs(2024, 3, 10, 6, 30)},   // 3/10 01:30 EST
          {"d", utcMs(2024, 3, 10, 7, 30)},   // 3/10 03:30 EDT
          {"g", utcMs(2024, 3, 11, 4, 30)}},  // 3/11 00:30 EDT
         {"2024/3/11", "g", "2024/3/10", "d", "e", "2024/3/9", "f", "historyEnd"}},
        // 2024-11-03: 02:00 EDT becomes 01:00 EST.
        {"autumn",
         {{"l", utcMs(2024, 11, 3, 3, 30)},   // 11/2 23:30 EDT
          {"k", utcMs(2024, 11, 3, 5, 30)},   // 11/3 01:30 EDT
          {"j", utcMs(2024, 11, 3, 6, 30)},   // 11/3 01:30 EST
          {"i", utcMs(2024, 11, 4, 4, 30)},   // 11/3 23:30 EST
          {"h", utcMs(2024, 11, 4, 5, 30)}},  // 11/4 00:30 EST
         {"2024/11/4", "h", "2024/11/3", "i", "j", "k", "2024/11/2", "l", "historyEnd"}},
    };
    // The late tickets show why one offset for the whole day is not enough. "g" at 04:30 UTC on 11
    // March is 00:30 with the new four hours, but five would put it at 23:30 on the 10th. "i" at
    // 04:30 UTC on 4 November is 23:30 on the 3rd with five hours, but four would move it to the
    // 4th.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        store()->resetForTests();
        for (const auto& [id, time] : test.tickets)
            ASSERT_TRUE(take(report(id, '6', time)));
        EXPECT_EQ(keysOf(store()->getHistoryList(0, true)), test.rows);
    }
}

TEST_F(OrderRecordManagerTest, ClosedTicketsOfEqualOpenTimesAreAllKept)
{
    // The opening time alone cannot identify a ticket, or two of these would be lost. At equal
    // times the number decides, so z, x, y come out as x, y, z. Status '4' counts as closed here.
    for (const char* id : {"z", "x", "y"})
        ASSERT_TRUE(take(report(id, '4', utcMs(2024, 3, 5, 10, 0))));
    EXPECT_EQ(store()->countClosedRecords(), 3);
    EXPECT_EQ(keysOf(store()->getHistoryList(0, false)), (Texts{"2024/3/5", "x", "y", "z", "historyEnd"}));
}

// Tickets closed after a rebuild join the kept ones in their places: a later
// page, an older one, some among the kept ones and at their very times, and
// a page beyond both ends.
TEST_F(OrderRecordManagerTest, TicketsOfALaterPageJoinTheKeptOnesInTheirPlaces)
{
    // Keeps the hours below on 5 March wherever the test runs, so one header covers them.
    ZoneGuard local("UTC");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, int>> tickets;  // id, hour
        Texts rows;
    } pages[] = {
        {"first", {{"d", 8}, {"b", 10}}, {"2024/3/5", "b", "d", "historyEnd"}},
        {"later", {{"a", 11}}, {"2024/3/5", "a", "b", "d", "historyEnd"}},
        {"older", {{"e", 7}}, {"2024/3/5", "a", "b", "d", "e", "historyEnd"}},
        {"among", {{"c", 9}, {"bb", 10}}, {"2024/3/5", "a", "b", "bb", "c", "d", "e", "historyEnd"}},
        {"both ends", {{"f", 6}, {"z", 12}, {"cc", 8}},
         {"2024/3/5", "z", "a", "b", "bb", "c", "cc", "d", "e", "f", "historyEnd"}},
    };
    // The store is not reset between pages, so each expected list holds the tickets of the pages
    // before it as well. "bb" has the time of "b" and follows it by number; "cc" has the time of
    // "d" and goes before it.
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        for (const auto& [id, hour] : page.tickets)
            ASSERT_TRUE(take(report(id, '6', utcMs(2024, 3, 5, hour, 0))));
        EXPECT_EQ(keysOf(store()->getHistoryList(0, true)), page.rows);
    }
}

TEST_F(OrderRecordManagerTest, TheDateFilterKeepsTheDaysOfTheRange)
{
    ASSERT_TRUE(take(report("a", '6', utcMs(2024, 3, 5, 10, 0))));
    ASSERT_TRUE(take(report("b", '6', utcMs(2024, 3, 3, 10, 0))));
    OrderFilterDate begin;
    begin.year = 2024;
    begin.month = 3;
    begin.day = 4;
    // Copied from the beginning, so year and month are the same and just the day differs.
    OrderFilterDate end = begin;
    end.day = 6;
    store()->setHistoryBeginDate(begin);
    store()->setHistoryEndDate(end);
    // Filter 3 is the date range. "b" of 3 March lies a day before the beginning and drops out,
    // its header with it.
    EXPECT_EQ(keysOf(store()->getHistoryList(3, false)), (Texts{"2024/3/5", "a", "historyEnd"}));
    EXPECT_EQ(store()->getHistoryFilterText(), "2024/3/4 ~ 2024/3/6");
    // The range is not loaded yet: it is asked for.
    EXPECT_FALSE(store()->ensureHistoryRange());
    EXPECT_FALSE(store()->isRangeComplete());
    // Stands for the server having sent everything. Once the history is complete the range can be
    // answered from the store.
    store()->setHistoryComplete(true);
    EXPECT_TRUE(store()->ensureHistoryRange());
}

TEST_F(OrderRecordManagerTest, FilterCaptionsNameTheDirection)
{
    // The numbers differ between the lists: 1 set here means sell, while 2 passed to getOrderList
    // below means buy.
    store()->setHistoryDirection(1);
    EXPECT_EQ(store()->getHistoryFilterText(), "Direction: [Sell]");
    // Called for its effect: asking for a list with a filter is what sets that list's caption. The
    // positions asked with 0 have none.
    store()->getOrderList(2, false);
    EXPECT_EQ(store()->getOrderFilterText(), "Direction: [Buy]");
    store()->getPositionList(0, false);
    EXPECT_EQ(store()->getPositionFilterText(), "");
}

TEST_F(OrderRecordManagerTest, FloatingProfitOfABuyAtTheBid)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    DemoOrderReport r = report("9", '2');
    r.code = "XAUUSD";
    r.exchange = "FXCM";
    r.valueA = 3;
    // The profit is the way from this price to the bid: 2005.50 - 2000.00 = 5.50, times 3 is 16.5,
    // and a further factor of 100 gives 1650. The ask of 2006.00 would give 1800.
    r.price2 = 2000.00;
    ASSERT_TRUE(take(r));
    QuoteRecord quote;
    quote.bid = 2005.50f;
    quote.ask = 2006.00f;
    DemoOrderDetail& d = store()->findRecord("9")->detail;
    EXPECT_DOUBLE_EQ(store()->computeFloatProfit(quote, d), 1650);
    // Without a contract size nothing can be valued. The result is 0 and is written to the ticket
    // too, so no older profit stays on show.
    d.contractSize = 0;
    EXPECT_DOUBLE_EQ(store()->computeFloatProfit(quote, d), 0);
    EXPECT_DOUBLE_EQ(d.floatProfit, 0);
}

// The account counts in dollars: other currencies go through their
// conversion symbol, directly or inversely.
TEST_F(OrderRecordManagerTest, ConversionRates)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    StockData* symbols = StockData::getInstance();
    symbols->getStockInfo("USDJPY.FXCM")->quote.bid = 150;
    symbols->getStockInfo("USDJPY.FXCM")->quote.ask = 151;
    // Halves and quarters are exact in a float, so their inverses come out as whole numbers.
    symbols->getStockInfo("EURUSD.FXCM")->quote.bid = 0.5f;
    symbols->getStockInfo("EURUSD.FXCM")->quote.ask = 0.25f;
    struct Case {
        const char* currency;
        bool isBuy;
        float rate;
    };
    const Case cases[] = {
        {"USD", true, 1}, {"", false, 1}, {"JPY", true, 151}, {"JPY", false, 150},
        {"EUR", true, 2}, {"EUR", false, 4}, {"CHF", true, 1},
    };
    StockInfo* gold = symbols->getStockInfo("XAUUSD.GOODS");
    const QuoteRecord quote;
    // A buy in yen takes the ask of 151 and a sell the bid of 150. The euro is quoted the other
    // way round, so its rate is the inverse: 1 / 0.5 = 2 for a buy, 1 / 0.25 = 4 for a sell.
    // Dollars, an empty currency and francs count as 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + (c.isBuy ? " buy" : " sell"));
        // The rate follows the currency of the ticket's symbol, so the cases change it there. The
        // quote passed in stays empty.
        gold->currency = c.currency;
        EXPECT_FLOAT_EQ(store()->getConversionRate(quote, "XAUUSD.GOODS", c.isBuy), c.rate);
    }
    // A conversion symbol without a quote values nothing.
    symbols->getStockInfo("USDJPY.FXCM")->quote.bid = 0;
    gold->currency = "JPY";
    // A buy would use the ask, which is still 151. The missing bid alone is enough to make the
    // rate 0.
    EXPECT_FLOAT_EQ(store()->getConversionRate(quote, "XAUUSD.GOODS", true), 0);
}

TEST_F(OrderRecordManagerTest, EachSideOfASymbolGetsItsOwnSum)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    DemoPositionRecord position;
    position.symbolKey = "XAUUSD.GOODS";
    position.hands = 1;
    position.texts.assign(8, "-");
    store()->setRecord("XAUUSD.GOODS.B", position);
    // The same record is changed and stored again under the other side's key.
    position.isLong = false;
    store()->setRecord("XAUUSD.GOODS.S", position);
    DemoOrderReport buy = report("b", '2');
    ASSERT_TRUE(take(buy));
    DemoOrderReport sell = report("s", '2');
    sell.side = 'S';
    ASSERT_TRUE(take(sell));
    QuoteRecord quote;
    // The bid is put above the ask so that the sides cannot be mixed up. From 2000 the buy gains
    // 10 at the bid, which makes 1000, and the sell loses 4 at the ask, which makes -400. Together
    // they are the symbol's 600.
    quote.bid = 2010;
    quote.ask = 2004;
    store()->updateSymbolProfit("XAUUSD.GOODS", quote);
    EXPECT_EQ(store()->findPosition("XAUUSD.GOODS.B")->record.texts[5], "1000");
    EXPECT_EQ(store()->findPosition("XAUUSD.GOODS.S")->record.texts[5], "-400");
    EXPECT_TRUE(store()->findPosition("XAUUSD.GOODS.S")->record.profitNegative);
    EXPECT_DOUBLE_EQ(store()->getSymbolTotal("XAUUSD.GOODS"), 600);
    // The account's total is added up in this call, so it has to come before the total is read.
    store()->sumFloatProfit();
    EXPECT_DOUBLE_EQ(store()->getTotalFloatProfit(), 600);
    // One side alone is read under the symbol's key with a small letter added, not under the
    // position's own key.
    EXPECT_DOUBLE_EQ(store()->getValueByCode("XAUUSD.GOODSs"), -400);

    // Filters 0 and 5 let both sides through, 1 a single one, and 3 none of these two.
    EXPECT_EQ(store()->getPositionList(5, false).size(), 2u);
    EXPECT_EQ(store()->getPositionList(0, false).size(), 2u);
    EXPECT_EQ(store()->getPositionList(1, false).size(), 1u);
    EXPECT_TRUE(store()->getPositionList(3, false).empty());
    store()->removeRecord("XAUUSD.GOODS.S");
    EXPECT_EQ(store()->findPosition("XAUUSD.GOODS.S"), nullptr);
    EXPECT_DOUBLE_EQ(store()->getSymbolTotal("XAUUSD.GOODS"), 0);
}

TEST_F(OrderRecordManagerTest, MoreMoneyOnlyForAMemberBelowTenThousand)
{
    struct Case {
        uint8_t loginType;
        double balance;
        bool allowed;
    };
    // The limit itself is already too much: 9999.99 may apply, 10000 may not. With login type 1
    // even a balance of 10 does not help.
    for (const Case& c : {Case{0, 9999.99, true}, Case{0, 10000, false}, Case{1, 10, false}}) {
        SCOPED_TRACE(c.balance);
        UserData::getInstance()->setLoginType(c.loginType);
        store()->setAccountData(c.balance, 0, 0, 0, 0);
        EXPECT_EQ(store()->canApplyMoney(), c.allowed);
    }
}

TEST_F(OrderRecordManagerTest, ClearingForgetsTicketsButKeepsFiguresAndMarks)
{
    store()->setAccountData(5000, 10, 2, 1, 1);
    store()->addCloseNotice("x");
    ASSERT_TRUE(take(report("1", '2')));
    ASSERT_TRUE(take(report("2", '6')));
    // Drops open and closed tickets alike. The balance and the close notices are not tied to the
    // stored tickets and stay.
    store()->clearAll();
    EXPECT_EQ(store()->findRecord("1"), nullptr);
    EXPECT_EQ(store()->countClosedRecords(), 0);
    EXPECT_TRUE(store()->getOrderList(0, true).empty());
    EXPECT_DOUBLE_EQ(store()->getBalance(), 5000);
    EXPECT_TRUE(store()->hasCloseNotice("x"));
}

// The pane's order marks of a code read the demo tickets of that code.
TEST_F(OrderRecordManagerTest, ChartPanesReadTheTicketsOfTheirCode)
{
    ASSERT_TRUE(take(report("1", '2')));
    DemoOrderReport other = report("2", '2');
    other.code = "XAGUSD";
    ASSERT_TRUE(take(other));
    // The panes ask by the bare code, without the exchange. Silver, stored beside gold, must not
    // come along.
    const std::vector<DemoOrderReport> gold = store()->demoOrders("XAUUSD");
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].orderId, "1");
    EXPECT_EQ(gold[0].exchange, "GOODS");
    // The report comes back with the server's status character, not with the text made from it for
    // the lists.
    EXPECT_EQ(gold[0].status, '2');
}
