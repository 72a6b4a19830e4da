// The trading area against the market peer's trade gateway, from the left
// column's trading button: a buy from a chart's order entry tops the
// tickets, its menu closes it after the question, a pending ticket is
// cancelled, the history asks for its next page, and the eye hides the
// figures everywhere.
#include "TradingAreaFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/LeftPanel.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"
#include "Classes/UIModule/Transaction/TransactionInfo.h"
#include "engine/scene/Label.h"
#include "peers/market/MarketPeer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A text as the gateway carries it: its 16-bit length, then its bytes.
std::string wireText(const std::string& text)
{
    // Low byte of the length first, so "12345" becomes 05 00 and then its five bytes, and an empty
    // text is two zero bytes. The braces build the prefix from a list of two chars, which keeps a
    // zero byte that a C string would end at. Two bytes hold lengths up to 65535.
    return std::string{char(text.size() & 0xff), char(text.size() >> 8)} + text;
}

// Joins the trade client to a MarketPeer that runs inside the test. What a test does on the page
// goes out over a local connection, the peer records the request, and its answers come back
// through the client to the store and the page. Nothing of that is immediate, so the tests wait
// with framesUntil before they look.
class TradingPeerTest : public TradingAreaTest {
protected:
    void SetUp() override
    {
        // The base makes the scene, the area and the page first, so that answers arriving during
        // the waits below already find them.
        TradingAreaTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
        // Member and session have to exist at the peer before the connect below, which presents
        // the same tradeToken.
        peer.script().addMember("trader", "secret-1");
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        // The client is one instance for the process, so its pump may still be scheduled from an
        // earlier case. The check keeps it from being scheduled twice.
        const auto pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        if (!scheduler()->isScheduled(pump, trade))
            scheduler()->scheduleForever(pump, trade, 0, false);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        // The connection comes first, then a balance above zero, which shows that account data has
        // reached the store. Tests therefore start with a filled account.
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        ASSERT_TRUE(framesUntil([&] { return store()->getBalance() > 0; }));
    }

    void TearDown() override
    {
        // Null when SetUp stopped before it fetched the client, since gtest runs TearDown after a
        // failed SetUp too.
        if (trade != nullptr)
            trade->closeGateway();
        // A case that stopped half way may leave its confirmation open, so it is closed before the
        // base takes the scene down.
        TransactionConfirmation::closeCurrent();
        TradingAreaTest::TearDown();
    }

    // The left column's trading button, as the user presses it.
    void pressTradingButton()
    {
        // Calls the button's callback directly, with no touch involved. A column without such a
        // button passes unnoticed here, which is why the callers check that the area shows.
        LeftPanel* column = world->getLeftPanel();
        ASSERT_NE(column, nullptr);
        for (PanelButton* button : column->getButtons())
            if (button->getTag() == LeftPanel::kTradingTag)
                button->clickCallback(button);
    }

    SimulatedOrderScroll* tickets() const { return page->listOf(SimulatedLayer::kTicketList); }

    // The shown row of the ticket list at the index.
    ScrollViewItem* ticketRow(int index) const
    {
        // The user value holds the row's index. Hidden rows can stay among the items with an index
        // of their own, so only a visible one counts; null when there is none.
        for (ScrollViewItem* row : tickets()->getItems())
            if (row->getUserValue() == index && row->isVisible())
                return row;
        return nullptr;
    }

    // The menu button of the action under the row's menu.
    PanelButton* menuButton(const std::string& action) const
    {
        // The buttons are named after their actions. Null when no button has the name, so callers
        // check before they click.
        for (PanelButton* button : tickets()->getMenuButtons())
            if (button->getName() == action)
                return button;
        return nullptr;
    }

    // A buy at market through a chart's order entry and its confirmation.
    void buyFromTheOrderEntry(const std::string& symbol)
    {
        // A fatal check in here leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        SimulatedTransaction::install();
        StockInfo* info = StockData::getInstance()->getStockInfo(symbol);
        ASSERT_NE(info, nullptr);
        // The prices are written straight into the symbol's record, bid 1.0850 and ask 1.0851, so
        // the order does not wait for a quote to arrive.
        info->quote.bid = 1.085f;
        info->quote.ask = 1.0851f;
        world->showDemoOrderEntry(symbol, "0.01", true);
        SimulatedTransaction* entry = SimulatedTransaction::getInstance();
        ASSERT_NE(entry, nullptr);
        entry->onButton(entry->getBuyButton());
        TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
        ASSERT_NE(confirmation, nullptr) << ::testing::PrintToString(notices.keyNotices);
        // Runs what the dialog's confirm button would run.
        confirmation->getConfirmCallback()();
    }

    // The last message of the service the peer took.
    std::string lastBody(const std::string& service)
    {
        // The marker for no request makes a comparison fail with a readable text, where back() on
        // an empty vector would be undefined.
        const std::vector<peers::PeerRequest> requests = peer.script().requests(service);
        return requests.empty() ? std::string("<none>") : requests.back().body;
    }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

}  // namespace

TEST_F(TradingPeerTest, ABoughtTicketTopsTheListAndItsMenuClosesItAfterTheQuestion)
{
    pressTradingButton();
    ASSERT_TRUE(area->isShown());
    ASSERT_TRUE(page->isVisible());
    EXPECT_TRUE(page->getPlaceholder()->isVisible());

    ASSERT_NO_FATAL_FAILURE(buyFromTheOrderEntry("EURUSD.FXCM"));
    ASSERT_TRUE(framesUntil([&] { return tickets()->getRecordCount() == 1; }));
    ScrollViewItem* row = ticketRow(0);
    ASSERT_NE(row, nullptr);
    const OrderRecordManager::OrderRows& open = store()->getOrderList(0, false);
    ASSERT_EQ(open.size(), 1u);
    // A copy, because the id is compared again after the ticket has been closed and has left the
    // list.
    const std::string id = open[0].record->id;
    EXPECT_EQ(row->getText(), id);
    EXPECT_FALSE(page->getPlaceholder()->isVisible());
    // The store's count is waited for separately from the list's rows, because the label checked
    // next shows a count.
    ASSERT_TRUE(framesUntil([&] { return store()->getCount() == 1; }));
    EXPECT_EQ(labelText(128), "1");

    // The row's click opens its menu; "Simulated_OrderClose" asks first.
    row->performClick();
    PanelButton* close = menuButton(SimulatedOrderScroll::kCloseAction);
    ASSERT_NE(close, nullptr);
    close->clickCallback(close);
    MessagePanel* dialog = page->getConfirmDialog();
    ASSERT_NE(dialog, nullptr);
    bool asked = false;
    for (engine::Node* child : dialog->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            asked = asked || label->getString() == LanguageDataBase::getText("wantToClose");
    EXPECT_TRUE(asked);
    // Drops what the purchase reported, so that the first notice found below belongs to the
    // closing.
    notices.tradeNotices.clear();
    press(dialog, MessagePanel::kRightTag);

    ASSERT_TRUE(framesUntil([&] { return !peer.script().requests("trade/30004").empty(); }));
    const std::string body = lastBody("trade/30004");
    // The serial, the ticket id and an empty text.
    ASSERT_GT(body.size(), 2u);
    // The casts to uint8_t stop a byte of 0x80 or more from being extended as a negative char.
    // Bytes 05 00 give a length of 5, and the serial then starts at offset 2.
    const size_t serialLength = size_t(uint8_t(body[0])) | size_t(uint8_t(body[1])) << 8;
    const std::string serial = body.substr(2, serialLength);
    // Compares the whole body, so an extra field or a stray byte at the end fails too.
    EXPECT_EQ(body, wireText(serial) + wireText(id) + wireText(""));
    EXPECT_GT(std::stoi(serial), 10000);
    // An open ticket is closed with 30004; the cancel message 30013 must not go out as well.
    EXPECT_TRUE(peer.script().requests("trade/30013").empty());

    ASSERT_TRUE(framesUntil([&] { return tickets()->getRecordCount() == 0; }));
    ASSERT_TRUE(framesUntil([&] { return !notices.tradeNotices.empty(); }));
    EXPECT_EQ(notices.tradeNotices[0].kind, 0);
    EXPECT_EQ(notices.tradeNotices[0].texts[0], "orderClosed");
    EXPECT_TRUE(page->getPlaceholder()->isVisible());
}

TEST_F(TradingPeerTest, APendingTicketIsCancelledWith30013)
{
    pressTradingButton();
    // A buy limit far below the market stays pending.
    trade->sendOrder("GOODS", "XAUUSD", 1000, 1, 'B', '1', 0, 0, 0);
    ASSERT_TRUE(framesUntil([&] { return tickets()->getRecordCount() == 1; }));
    // Copied before the cancel, which removes the record from the list.
    const std::string id = store()->getOrderList(0, false)[0].record->id;
    ASSERT_NE(ticketRow(0), nullptr);
    ticketRow(0)->performClick();
    PanelButton* cancel = menuButton(SimulatedOrderScroll::kCancelAction);
    ASSERT_NE(cancel, nullptr);
    cancel->clickCallback(cancel);
    ASSERT_NE(page->getConfirmDialog(), nullptr);
    press(page->getConfirmDialog(), MessagePanel::kRightTag);
    ASSERT_TRUE(framesUntil([&] { return !peer.script().requests("trade/30013").empty(); }));
    const std::string body = lastBody("trade/30013");
    // Looks at the tail only, since the serial in front varies. For an id of 8 characters that is
    // 2 + 8 bytes and 2 more for the empty text, the last 12 of the body.
    EXPECT_EQ(body.substr(body.size() - wireText(id).size() - 2), wireText(id) + wireText(""));
    EXPECT_TRUE(peer.script().requests("trade/30004").empty());
    ASSERT_TRUE(framesUntil([&] { return tickets()->getRecordCount() == 0; }));
}

TEST_F(TradingPeerTest, TheHistoryAsksForThePageBeforeItsOldestTicket)
{
    // Older pages may exist: the history ends with its row that asks for them.
    store()->setHistoryComplete(false);
    // The reports lie one minute apart, H0 being the oldest at 1709602200000, the time that is set
    // as the page's minimum below.
    for (int i = 0; i < 3; ++i)
        store()->deaWithHistoryOrder(1, report("H" + std::to_string(i), '6', 1709602200000 + i * 60000));
    store()->setPageMinTime(1709602200000);
    HistoryOnlyPage* history = HistoryOnlyPage::create(engine::Size(400, 700));
    ASSERT_NE(history, nullptr);
    world->addChild(history);
    history->showPage();
    history->switchList(SimulatedLayer::kHistoryList, 0);
    ScrollViewItem* end = nullptr;
    // The row that asks for more is known by its key, not by its place, and must be visible to
    // count.
    for (ScrollViewItem* row : history->listOf(SimulatedLayer::kHistoryList)->getItems())
        if (row->isVisible() && row->getText() == OrderRecordManager::kHistoryEndKey)
            end = row;
    ASSERT_NE(end, nullptr);
    engine::Node* loadMore = end->getChildByName(SimulatedOrderScroll::kLoadMoreName);
    ASSERT_NE(loadMore, nullptr);
    history->onLoadMore(loadMore);
    ASSERT_TRUE(framesUntil([&] { return !peer.script().requests("trade/30016").empty(); }));
    // After nine zero bytes comes 1709602200000, which is 0x18E0C3B59C0, as eight bytes with the
    // lowest first: c0 59 3b 0c 8e 01 00 00. The string is built with its length, 17, because it
    // would otherwise end at its first zero.
    const char expected[] = "\x00\x00\x00\x00\x00\x00\x00\x00\x00\xc0\x59\x3b\x0c\x8e\x01\x00\x00";
    EXPECT_EQ(lastBody("trade/30016"), std::string(expected, sizeof expected - 1));
    // The peer's answer ends the wait before the time-out.
    ASSERT_TRUE(framesUntil([&] { return !store()->isHistoryLoading(); }));
    history->removeFromParent();
}

TEST_F(TradingPeerTest, TheEyeHidesTheCardTheSummaryAndTheTopBarsBalance)
{
    pressTradingButton();
    // A dash stands there until the figure arrives. Waiting for it means the eye has a real figure
    // to hide.
    ASSERT_TRUE(framesUntil([&] { return labelText(126) != "-"; }));
    TransactionInfo* summary =
        TransactionInfo::create(SkinDataBase::getCurColor(7), engine::Size(TransactionInfo::kWidth, 300));
    ASSERT_NE(summary, nullptr);
    scene->addChild(summary);
    // Looks the label up at each call, so that it reads what the last redraw left.
    const auto summaryFigure = [&] {
        auto* label = dynamic_cast<engine::Label*>(
            summary->getRow(TransactionInfo::kDemoRowTag)->getChildByTag(TransactionInfo::kFirstFigureTag + 1));
        return label != nullptr ? label->getString() : std::string("<none>");
    };
    // Without this check, a summary that was masked from the start would pass the later one.
    ASSERT_NE(summaryFigure(), "* * * *");
    // The top bar redraws its balances on this event, from the setting.
    EventProbe topBar(TransactionLayer::kDataShowEvent);

    PanelButton* eye = page->getDataToggle();
    eye->clickCallback(eye);
    EXPECT_EQ(topBar.count, 1);
    EXPECT_TRUE(SettingData::getInstance()->hideTransactionData.get());
    for (int tag : {124, 126, 128, 130})
        EXPECT_EQ(labelText(tag), "* * * *") << tag;
    EXPECT_EQ(summaryFigure(), "* * * *");

    // The second click has to bring the figures back, in the page and in the summary.
    eye->clickCallback(eye);
    EXPECT_NE(labelText(126), "* * * *");
    EXPECT_NE(summaryFigure(), "* * * *");
    summary->removeFromParent();
}
