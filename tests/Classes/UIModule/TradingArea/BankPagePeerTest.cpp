// The bank trading page against the market peer: the member "trader" signed
// in to the bank as customer 600100 (client id 880001). The page's poll, the
// refresh after an order's push, a bought lot of silver whose take-profit
// and stop-loss go over the side channel, its close after the question, the
// sign-out from the account data panel, and the history popup's queries.
#include "BankPageFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryLayer.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryPanel.h"
#include "Classes/UIModule/Transaction/BusinessPositionScroll.h"
#include "Classes/UIModule/Transaction/BusinessTransaction.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/StopOrderService.h"
#include "support/PeerSideChannelKey.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// The stop documents sent over the side channel carry this id twice, as tessalId and userId. The
// expected JSON texts below spell out 10086, so they have to change with it.
constexpr uint64_t kUserId = 10086;

// SetUp leaves the client signed in over loopback to the peer that the fixture owns, so the tests
// start with the bank page current and silver quoted. The handlers are process-wide singletons, so
// TearDown has to undo by hand what SetUp set on them.
class BankPagePeerTest : public BankPageTest {
protected:
    void SetUp() override
    {
        BankPageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
        // The config packet holds one pair after the leading 1: the key under which the order
        // popup looks up its web address, and the peer's own stop-order address. This is what
        // brings the stop requests to the peer.
        CCmdPacket config;
        config.initEmpty();
        config.writeUInt16(1);
        config.writeString16(BusinessOrderModify::kUrlKey);
        config.writeString16(peer.webAddress(peers::StopOrderService::kPath));
        // Writing left the position at the end; loadConfig has to start reading at the first
        // field.
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
        NetClient::init(2);
        UserData::getInstance()->setUserId(kUserId);
        TradeNeighbours::setBank(bank());

        // The member, the account and the session come before the connection, because the gateway
        // is opened with tradeToken, which openSession fills in.
        peer.script().addMember("trader", "secret-1");
        peer.bank().addAccount(peers::demoBankCustomer("trader"));
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        const auto pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        // The handler outlives a single test, so its pump may still be scheduled from an earlier
        // one. The check keeps it from being scheduled twice.
        if (!scheduler()->isScheduled(pump, trade))
            scheduler()->scheduleForever(pump, trade, 0, false);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        // The bank sign-in waits for the gateway to hand out the client id, which the later bank
        // requests and stop documents carry.
        ASSERT_TRUE(framesUntil([] { return bank()->getClientId() == 880001; }));
        bank()->sendLogin("600100", "bank1234", 1);
        // Being signed in is not enough for the tests that trade: silver's hand unit has to be
        // known as well, so the wait takes both.
        ASSERT_TRUE(framesUntil([] { return bank()->isLogin() && bank()->getHandUnit("Ag(T+D)") > 0; }));
        // The accepted sign-in brought the area with the bank page.
        ASSERT_TRUE(area->isShown());
        ASSERT_EQ(area->getCurrentKind(), TransactionMaster::kBankPage);
        silver = StockData::getInstance()->getStockInfo("Ag(T+D).ICBCM");
        ASSERT_NE(silver, nullptr);
        // Last, bid and ask differ on purpose, so a price that turns up in a box shows which of
        // them was used.
        silver->quote.last = 5322;
        silver->quote.bid = 5321;
        silver->quote.ask = 5323;
    }

    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but still runs TearDown, so trade may be
        // null here.
        if (trade != nullptr)
            trade->closeGateway();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
        if (BusinessTransaction* entry = BusinessTransaction::getInstance())
            entry->hide();
        UserData::getInstance()->setUserId(0);
        // The bank is taken out of the neighbours before the base fixture goes, and NetClient is
        // released last, after the base TearDown has closed the panels.
        TradeNeighbours::setBank(nullptr);
        BankPageTest::TearDown();
        NetClient::release();
    }

    static BusinessManager* bank() { return BusinessManager::getInstance(); }

    // The peer keeps its requests for the whole test, so this number only grows. Tests compare it
    // with a count taken earlier and not with a fixed value.
    size_t requests(int id) { return peer.script().requests("trade/" + std::to_string(id)).size(); }

    // The counts of the bank requests the page's refreshes send: positions,
    // storage, current orders (the first page, 4012, while a list is empty)
    // and the balance.
    std::vector<size_t> refreshCounts()
    {
        // Tests address the entries by index: 0 positions, 1 storage, 2 current orders, 3 balance.
        // Adding 4012 and 4032 makes the order count the same whether a list is empty or not. The
        // history popup's past orders also use 4012, so a starting count has to be taken when the
        // popup has nothing under way.
        return {requests(4009), requests(4018), requests(4012) + requests(4032), requests(4015)};
    }

    // Frames until the peer has taken every request the client sent: the
    // client's open-status request (4038) goes last.
    void settle()
    {
        // Counted before sending, so an open-status request from an earlier settle cannot end this
        // wait.
        const size_t before = requests(4038);
        HandleIcbcMetalMsg::getInstance()->requestOpenStatus();
        ASSERT_TRUE(framesUntil([&] { return requests(4038) > before; }));
        advance(0);
    }

    BusinessPositionScroll* positions() const
    {
        return dynamic_cast<BusinessPositionScroll*>(bankPage->listOf(BusinessLayer::kPositions));
    }

    // The shown row of the position list with the key.
    ScrollViewItem* positionRow(const std::string& key) const
    {
        // The row keys are those of the bank's positions, such as "Ag(T+D)_0" for the bought
        // silver lot. Hidden rows are passed over, so null means that no row with the key can be
        // seen.
        for (ScrollViewItem* row : positions()->getItems())
            if (row->getText() == key && row->isVisible())
                return row;
        return nullptr;
    }

    // Null tells the caller that the menu has no such action at the moment; the stop test uses
    // this to find out whether a touch left the menu open.
    PanelButton* menuButton(const std::string& action) const
    {
        for (PanelButton* button : positions()->getMenuButtons())
            if (button->getName() == action)
                return button;
        return nullptr;
    }

    engine::SpriteFrame* menuIcon(const std::string& action) const
    {
        // A missing button or icon gives null, so a comparison with the expected frame fails
        // instead of crashing. Comparing pointers is enough because the frame cache hands out one
        // frame per name.
        PanelButton* button = menuButton(action);
        auto* icon = button != nullptr ? dynamic_cast<engine::Sprite*>(button->getChildByTag(OrderItemMenuControl::kIconTag))
                                       : nullptr;
        return icon != nullptr ? icon->getSpriteFrame() : nullptr;
    }

    void type(int box, const std::string& text)
    {
        // Sets the text directly, without key presses, and needs the popup to be open.
        BusinessOrderModify::getInstance()->boxOf(box)->getTextField()->setString(text);
    }

    bool keyNoticeShown(const std::string& notice)
    {
        return framesUntil([&] {
            // The whole list is searched and not only its last entry, as other notices may arrive
            // during the frames waited. An entry is the key with its number, such as
            // "takeProfitStopLossSuccess 5.0", and has to match in full.
            for (const std::string& shown : notices.keyNotices)
                if (shown == notice)
                    return true;
            return false;
        });
    }

    std::string lastStopDocument()
    {
        const std::vector<peers::PeerRequest> stops = peer.script().requests("bank/stop");
        return stops.empty() ? std::string("<none>") : stops.back().body;
    }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    PeerSideChannelKey sideChannelKey;
    // Members are initialised in the order they are declared, and this one reads peer.caFile(), so
    // it has to stay below peer.
    ScopedEnv trustPeer{NetClient::kCaFileVariable, peer.caFile().c_str()};
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
    StockInfo* silver = nullptr;
};

}  // namespace

TEST_F(BankPagePeerTest, EveryNinthPollIsTheWholeRefreshAndTheCountStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    bank()->setBalanceWanted(BusinessManager::kTradingArea, true);
    // Requests left over from the sign-in have to reach the peer before the starting counts are
    // taken, or they would be taken for the polls' own.
    ASSERT_NO_FATAL_FAILURE(settle());
    const std::vector<size_t> start = refreshCounts();
    // The poll is called directly, so eight ticks pass without running the clock. Each asks for
    // the balance alone: only entry 3 rises, by 8, and the poll count goes from 0 to 8.
    for (int tick = 1; tick <= 8; ++tick)
        bankPage->pollBalance(BusinessLayer::kPollSeconds);
    ASSERT_NO_FATAL_FAILURE(settle());
    std::vector<size_t> expected = start;
    expected[3] += 8;
    EXPECT_EQ(refreshCounts(), expected);
    EXPECT_EQ(BusinessLayer::getBalancePollCount(), 8);

    // The ninth poll starts from a count of 8. The balance is part of the whole refresh and not an
    // extra request, so entry 3 ends at start + 9.
    bankPage->pollBalance(BusinessLayer::kPollSeconds);
    ASSERT_NO_FATAL_FAILURE(settle());
    // Positions, storage, the current orders of both lists and the balance.
    expected[0] += 1;
    expected[1] += 1;
    expected[2] += 2;
    expected[3] += 1;
    EXPECT_EQ(refreshCounts(), expected);
    EXPECT_EQ(BusinessLayer::getBalancePollCount(), 0);
}

TEST_F(BankPagePeerTest, PushedOrdersRefreshTheirListsOnceTwoSecondsAfterTheLastPush)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    // The history popup's pages, once made, leave the refresh to the bank
    // page.
    bankPage->onViewHistory(bankPage->getHistoryButton());
    ASSERT_NE(area->bankHistory(), nullptr);
    area->bankHistory()->hidePanel();
    // The popup's own query on opening has to be out of the way before the starting counts are
    // taken.
    ASSERT_NO_FATAL_FAILURE(settle());
    const std::vector<size_t> start = refreshCounts();
    BankOrderEvent pushed;
    pushed.value = 1;
    pushed.flag = true;
    auto* events = director->getEventDispatcher();
    events->dispatchCustomEvent(nullptr, "onRefreshOrder", &pushed);
    // The second push comes at 1.5 s and restarts the delay. After 1.9 s more the first push is
    // 3.4 s old, yet nothing may have been asked. The refresh is due at 3.5 s, and the next 0.2 s
    // carry the clock past it.
    advance(1.5f);
    events->dispatchCustomEvent(nullptr, "onRefreshOrder", &pushed);
    advance(1.9f);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(refreshCounts(), start);
    advance(0.2f);
    ASSERT_NO_FATAL_FAILURE(settle());
    // The spot side: the spot orders (list 3) and the storage.
    std::vector<size_t> expected = start;
    expected[1] += 1;
    expected[2] += 1;
    EXPECT_EQ(refreshCounts(), expected);
    // Longer than the two-second delay, so a refresh that repeated itself would show in the
    // counts.
    advance(3);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(refreshCounts(), expected);

    // Without the flag a push only cancels the refresh it follows.
    events->dispatchCustomEvent(nullptr, "onRefreshOrder", &pushed);
    // A default event has its flag off. It follows the flagged push at once, while that push's
    // refresh is still waiting.
    BankOrderEvent quiet;
    events->dispatchCustomEvent(nullptr, "onRefreshOrder", &quiet);
    advance(3);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(refreshCounts(), expected);
}

TEST_F(BankPagePeerTest, ABoughtLotGetsItsStopsOverTheSideChannelThenClosesAndTheDataPanelSignsOut)
{
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    // The empty list's order button opens the bank order entry on silver.
    BusinessTransaction::install();
    bankPage->onPlaceholderOrder(bankPage->getPlaceholder()->getOrderButton());
    ASSERT_NE(BusinessTransaction::getInstance(), nullptr);
    EXPECT_EQ(BusinessTransaction::getInstance()->getSymbol(), "Ag(T+D).ICBCM");
    BusinessTransaction::getInstance()->hide();

    bank()->sendMarketOrder("Ag(T+D)", 1, 1);
    // The lot shows up only after the peer has answered the order, and the row is needed for its
    // menu.
    ASSERT_TRUE(framesUntil([this] { return positionRow("Ag(T+D)_0") != nullptr; }));
    bankPage->onPositionRowTouched(positionRow("Ag(T+D)_0"));
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(menuIcon("Business_OrderModify"), frames->getSpriteFrameByName("ic_setting_order.png"));

    // Take-profit and stop-loss: the hands are needed, and the prices on
    // their sides of the bid.
    bankPage->onPositionRowButton(menuButton("Business_OrderModify"));
    BusinessOrderModify* popup = BusinessOrderModify::getInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->hasStop());
    popup->onPlus(BusinessOrderModify::kStopLossBox);
    // Plus on an empty box starts from the bid, 5321, and not from the last price 5322 or the ask
    // 5323.
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kStopLossBox), "5321");
    popup->menuCallback(popup->getConfirmButton());
    EXPECT_EQ(notices.keyNotices.back(), "businessModify_err_1 5.0");
    type(BusinessOrderModify::kHandsBox, "1");
    type(BusinessOrderModify::kTakeProfitBox, "5300");
    popup->menuCallback(popup->getConfirmButton());
    // A bought lot's take-profit belongs above the bid, and 5300 lies below 5321. The next pair is
    // accepted: 5000 < 5321 < 5600.
    EXPECT_EQ(notices.keyNotices.back(), "business_modify_err_2 5.0");
    type(BusinessOrderModify::kStopLossBox, "5000");
    type(BusinessOrderModify::kTakeProfitBox, "5600");
    popup->menuCallback(popup->getConfirmButton());
    ASSERT_TRUE(keyNoticeShown("takeProfitStopLossSuccess 5.0"));
    // Prices travel in hundredths, so 5000 becomes 500000 and 5600 becomes 560000. The id is 0
    // because the position has no stop yet, and entrustNumber is the one hand typed above.
    EXPECT_EQ(lastStopDocument(), "{\"clientId\": 880001, \"contractId\": \"Ag(T+D)\", \"entrustNumber\": 1, \"id\": 0, "
                                  "\"stopLossPrice\": 500000, \"stopProfitPrice\": 560000, \"tessalId\": 10086, "
                                  "\"tradeDirection\": 2, \"type\": 1, \"userId\": 10086}");
    // A sent request closes the popup.
    EXPECT_TRUE(framesUntil([] {
        // The closed popup can live on in the autorelease pool, so the pool is cleared on each
        // try. The popup pointer is stale after this and is fetched again before its next use.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        return BusinessOrderModify::getInstance() == nullptr;
    }));
    // The success notice may come before the position learns its stop, so the id is waited for
    // separately. The modify icon and the filled popup below depend on it.
    ASSERT_TRUE(framesUntil([] { return bank()->getPositions().at("Ag(T+D)_0").stopId != 0; }));
    EXPECT_EQ(bank()->getPositions().at("Ag(T+D)_0").stopLossPrice, 500000);

    // Its menu now changes the order; the popup opens filled.
    bankPage->onPositionRowTouched(positionRow("Ag(T+D)_0"));
    // If the row's menu was still open from before, the first touch closed it, and a second one
    // brings it back.
    if (menuButton("Business_OrderModify") == nullptr)
        bankPage->onPositionRowTouched(positionRow("Ag(T+D)_0"));
    EXPECT_EQ(menuIcon("Business_OrderModify"), frames->getSpriteFrameByName("ic_modify_order.png"));
    bankPage->onPositionRowButton(menuButton("Business_OrderModify"));
    popup = BusinessOrderModify::getInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->hasStop());
    // With stops in place and nothing edited, there is nothing to confirm, so cancelling goes
    // through its own button.
    EXPECT_FALSE(popup->getConfirmButton()->isVisible());
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kStopLossBox), "5000");
    EXPECT_EQ(popup->textOf(BusinessOrderModify::kTakeProfitBox), "5600");
    // Cancelling sends zeros whatever the boxes hold.
    const int64_t stopId = bank()->getPositions().at("Ag(T+D)_0").stopId;
    popup->menuCallback(popup->getCancelStopButton());
    ASSERT_TRUE(framesUntil([] { return bank()->getPositions().at("Ag(T+D)_0").stopId == 0; }));
    // A cancel names the stop by its id. The id was copied before the press, because the
    // position's own stopId is back at 0 by now.
    EXPECT_EQ(lastStopDocument(), "{\"clientId\": 880001, \"contractId\": \"Ag(T+D)\", \"entrustNumber\": 0, \"id\": " +
                                      std::to_string(stopId) +
                                      ", \"stopLossPrice\": 0, \"stopProfitPrice\": 0, \"tessalId\": 10086, "
                                      "\"tradeDirection\": 2, \"type\": 3, \"userId\": 10086}");
    EXPECT_TRUE(peer.bank().account("600100")->stops.empty());
    advance(0);

    // The close asks first; "noTrade" sends nothing, "yesTrade" one close
    // of the free lot at the last price, and a stray answer after it
    // nothing.
    silver->quote.last = 5321;
    // Counted before either question, so that an order wrongly sent by the "noTrade" answer would
    // also show in the total.
    const size_t orders = requests(4502);
    bankPage->onPositionRowButton(menuButton("Business_OrderClose"));
    ASSERT_NE(bankPage->getCloseDialog(), nullptr);
    bankPage->onCloseConfirmed(bankPage->getCloseDialog(), MessagePanel::kLeftTag);
    bankPage->onPositionRowButton(menuButton("Business_OrderClose"));
    ASSERT_NE(bankPage->getCloseDialog(), nullptr);
    EXPECT_EQ(bankPage->getPendingDirection(), 2);
    bankPage->onCloseConfirmed(bankPage->getCloseDialog(), MessagePanel::kRightTag);
    // The answer before this one used up the pending close, so a second "yes" finds nothing to
    // send.
    bankPage->onCloseConfirmed(nullptr, MessagePanel::kRightTag);
    // On failure the message shows the notices and how many orders went out, which tells a refused
    // close from one that was never sent.
    ASSERT_TRUE(framesUntil([] { return bank()->getPositions().count("Ag(T+D)_0") == 0; }))
        << ::testing::PrintToString(notices.keyNotices) << requests(4502) - orders;
    // A second order sent by mistake could still be on its way when the position vanishes.
    // Settling first makes the exact count below meaningful.
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(requests(4502), orders + 1);
    EXPECT_EQ(peer.bank().account("600100")->holdings.at("Ag(T+D)").longLots, 0);
    EXPECT_TRUE(peer.bank().account("600100")->stops.empty());

    // The card opens the account data; its exit asks once, then signs out.
    bankPage->openAccountDataPanel(bankPage->getCard());
    BusinessDataPanel* data = BusinessDataPanel::getInstance();
    ASSERT_NE(data, nullptr);
    data->onExitButton(bankPage->getCard());
    MessagePanel* question = data->getConfirmDialog();
    ASSERT_NE(question, nullptr);
    // Pressing exit again while the question is open must keep the same dialog and not stack
    // another one.
    data->onExitButton(bankPage->getCard());
    EXPECT_EQ(data->getConfirmDialog(), question);
    const size_t logouts = requests(4511);
    data->onLogoutAnswer(question, BusinessDataPanel::kExitAnswer);
    ASSERT_TRUE(framesUntil([&] { return requests(4511) > logouts; }));
    // Signing out of the bank takes the area back to the demo page, but only once the peer has
    // answered.
    ASSERT_TRUE(framesUntil([this] { return area->getCurrentKind() == TransactionMaster::kDemoPage; }));
    EXPECT_TRUE(framesUntil([] {
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        return BusinessDataPanel::getInstance() == nullptr;
    }));
}

namespace {

// The fields of a bank request body as the gateway reads them: bytes,
// little-endian integers and texts after their 16-bit length.
class BodyReader {
public:
    // Keeps a reference and no copy, so the body has to outlive the reader. Both decoders below
    // pass their own parameter, which does.
    explicit BodyReader(const std::string& body) : m_body(body) {}
    // The cast keeps bytes from 0x80 up positive, so -1 can only mean that the body has ended.
    int u8() { return m_at < m_body.size() ? uint8_t(m_body[m_at++]) : -1; }
    BodyReader& skip(size_t bytes)
    {
        // Moves without a check; the read that follows notices a position past the end.
        m_at += bytes;
        return *this;
    }
    std::string text()
    {
        if (m_at + 2 > m_body.size())
            return "<short>";
        // Low byte first: a day such as 2024-03-01 comes as the bytes 10 and 0, then its ten
        // characters.
        const size_t length = uint8_t(m_body[m_at]) | size_t(uint8_t(m_body[m_at + 1])) << 8;
        m_at += 2;
        // The check above keeps m_at within the body, so substr cannot throw. A length larger than
        // what is left gives the shorter remainder.
        const std::string value = m_body.substr(m_at, length);
        m_at += length;
        return value;
    }

private:
    const std::string& m_body;
    size_t m_at = 0;
};

// A history query: the list type and its days.
struct HistoryAsk {
    // No real list has type -1, so a default HistoryAsk stands for "nothing asked yet" and equals
    // no expected query.
    int listType = -1;
    std::string begin;
    std::string end;
    bool operator==(const HistoryAsk& other) const
    {
        return listType == other.listType && begin == other.begin && end == other.end;
    }
};

// Lets the assertions print the query that was really sent, for example "5
// 2024-03-01..2024-03-05".
std::ostream& operator<<(std::ostream& out, const HistoryAsk& ask)
{
    return out << ask.listType << " " << ask.begin << ".." << ask.end;
}

// 4019: direction, page size, client id, list type, 0, anchor, begin, end.
HistoryAsk tradeAsk(const std::string& body)
{
    BodyReader reader(body);
    HistoryAsk ask;
    // Ten bytes: the direction and the page size take two and the client id eight. The sixteen
    // skipped after the list type are the zero and the anchor.
    reader.skip(10);
    ask.listType = reader.u8();
    reader.skip(16);
    ask.begin = reader.text();
    ask.end = reader.text();
    return ask;
}

// 4012: client id, "", 0, begin, end, ... and the list type last.
HistoryAsk orderAsk(const std::string& body)
{
    BodyReader reader(body);
    HistoryAsk ask;
    reader.skip(8);
    // The text is empty, but its two length bytes are still there and have to be read past.
    reader.text();
    reader.skip(8);
    ask.begin = reader.text();
    ask.end = reader.text();
    // The fields between the end day and the list type are not decoded; the type is taken from the
    // other end of the body.
    ask.listType = body.empty() ? -1 : uint8_t(body.back());
    return ask;
}

}  // namespace

TEST_F(BankPagePeerTest, TheHistoryPopupAsksEachKindsDaysAndACustomRangeShowsOnlyThoseDays)
{
    peers::BankAccount customer = peers::demoBankCustomer("trader");
    // Seven trades, more than the five-day range picked later, so a range that let everything
    // through would show extra days.
    peers::addPastTrades(customer, "2024-03-01", 7);
    peer.bank().addAccount(customer);
    ASSERT_NO_FATAL_FAILURE(showBankPage());
    const auto lastAsk = [this](int id) {
        const std::vector<peers::PeerRequest> asked = peer.script().requests("trade/" + std::to_string(id));
        // 4012 also fetches the first page of the current orders, so callers compare the list type
        // along with the days.
        return asked.empty() ? HistoryAsk() : id == 4019 ? tradeAsk(asked.back().body) : orderAsk(asked.back().body);
    };
    const auto answered = [this](BusinessHistoryLayer* page) {
        // The chooser and the filters ignore presses while a query runs, so each step below waits
        // for the answer before the next press.
        return framesUntil([page] { return !page->isLoading(); });
    };

    bankPage->onViewHistory(bankPage->getHistoryButton());
    BusinessHistoryPanel* history = area->bankHistory();
    ASSERT_NE(history, nullptr);
    // Mode 1 is the spot side, with trades in list 4, and mode 0 the deferred side, with trades in
    // list 5 and past orders in list 7.
    BusinessHistoryLayer* spot = history->getPageMode1();
    BusinessHistoryLayer* deferred = history->getPageMode0();
    // The days are read from the page because the first period depends on the current day, which
    // this fixture does not fix. The check that they are not empty keeps two blank ranges from
    // passing as equal.
    const HistoryAsk spotTrades{4, spot->getStartText(4), spot->getEndText(4)};
    ASSERT_FALSE(spotTrades.begin.empty());
    ASSERT_TRUE(framesUntil([&] { return lastAsk(4019) == spotTrades; })) << lastAsk(4019);
    ASSERT_TRUE(answered(spot));

    // The deferred tab: its trades' first period, then its past orders'.
    const size_t tradeAsks = requests(4019);
    history->onTab(history->getTabs()->getTabs()[1]);
    const HistoryAsk deferredTrades{5, deferred->getStartText(5), deferred->getEndText(5)};
    // Both conditions are needed: the count shows that the tab sent one new query, and the body
    // that it was for the deferred list.
    ASSERT_TRUE(framesUntil([&] { return requests(4019) == tradeAsks + 1 && lastAsk(4019) == deferredTrades; }))
        << lastAsk(4019);
    ASSERT_TRUE(answered(deferred));
    deferred->onChooserPicked(1);
    const HistoryAsk deferredOrders{7, deferred->getStartText(7), deferred->getEndText(7)};
    ASSERT_TRUE(framesUntil([&] { return lastAsk(4012) == deferredOrders; })) << lastAsk(4012);
    ASSERT_TRUE(answered(deferred));

    // A range of five days picked in the order filter for the deferred
    // trades.
    deferred->onChooserPicked(0);
    // Going back to the trades asks for their last range again, so the count rises although the
    // days are unchanged.
    ASSERT_TRUE(framesUntil([&] { return requests(4019) == tradeAsks + 2; }));
    EXPECT_EQ(lastAsk(4019), deferredTrades);
    ASSERT_TRUE(answered(deferred));
    TimerFilterControl* filter = deferred->filterOf(5);
    filter->onButtonClicked(filter->getCustomButton());
    OrderFilterView* picker = OrderFilterView::getInstance();
    ASSERT_NE(picker, nullptr);
    // The braces zero the fields that are not set here, so only year, month and day differ from an
    // empty date.
    BankFilterDate first{};
    first[OrderFilterView::kYear] = 2024;
    first[OrderFilterView::kMonth] = 3;
    first[OrderFilterView::kDay] = 1;
    BankFilterDate fifth = first;
    fifth[OrderFilterView::kDay] = 5;
    ASSERT_TRUE(picker->setDate(first, OrderFilterView::kBankStartTag));
    ASSERT_TRUE(picker->setDate(fifth, OrderFilterView::kBankEndTag));
    picker->onConfirm(picker->getOkButton());
    const HistoryAsk custom{5, "2024-03-01", "2024-03-05"};
    ASSERT_TRUE(framesUntil([&] { return lastAsk(4019) == custom; })) << lastAsk(4019);
    ASSERT_TRUE(answered(deferred));
    // The label writes the days without leading zeros, while the query carries them as 2024-03-01
    // and 2024-03-05.
    EXPECT_EQ(filter->getRangeLabel()->getString(), "2024/3/1 ~ 2024/3/5");

    std::vector<std::string> days;
    for (const auto& [key, trade] : BusinessHistoryManager::getInstance5()->trades()) {
        EXPECT_EQ(trade.contractId, "Au(T+D)") << key;
        days.push_back(trade.matchDate);
    }
    // The trades come in the order of their keys. Days written as year-month-day sort correctly as
    // plain text.
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<std::string>{"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04",
                                              "2024-03-05"}));
    // No further page: the five days are the whole range.
    EXPECT_TRUE(BusinessHistoryManager::getInstance5()->getMoreKey().empty());
    // The checks above read the manager's data; this one makes sure that the records also reached
    // the list on the page.
    EXPECT_GT(deferred->listOf(5)->getRecordCount(), 0);
    history->hidePanel();
}
