// The bank order entry against the market peer's bank desk: the customer
// buys a lot of gold through the entry's confirmation, the desk fills it and
// the success notice shows; the position is then closed from the entry,
// which stays open.
#include "BankOrderEntryFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/PricePath.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCustomer = "600100";

// The member "trader" on the peer's trade gateway, signed in to the bank as
// the peer's customer 600100, with its contracts and margin rates known.
class BankOrderEntryPeerTest : public BankOrderEntryTest {
protected:
    void SetUp() override
    {
        BankOrderEntryTest::SetUp();
        TradeNeighbours::setBank(bank());
        // The largest lots need the balance, which is asked while a display
        // wants it.
        bank()->setBalanceWanted(BusinessManager::kTradingArea, true);
        peer.script().addMember("trader", "secret-1");
        peer.bank().addAccount(peers::demoBankCustomer("trader"));
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        // The handler made by an earlier test pumps on that test's
        // scheduler: this one pumps it too.
        const auto pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        if (!scheduler()->isScheduled(pump, trade))
            scheduler()->scheduleForever(pump, trade, 0, false);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(framesUntil([] { return bank()->getClientId() == 880001; }));
        bank()->sendLogin(kCustomer, "bank1234", 1);
        ASSERT_TRUE(framesUntil([] {
            return bank()->isLogin() && bank()->getMarginRates().count("Au(T+D)") == 1 &&
                   bank()->getHandUnit("Au(T+D)") > 0 && bank()->getBalance().transactionBalance > 0;
        }));
    }

    void TearDown() override
    {
        if (trade != nullptr)
            trade->closeGateway();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
        for (int listType : {2, 3, 6, 7})
            BusinessCommissionManager::getTypeInstance(listType)->clearData(true);
        bank()->setBalanceWanted(BusinessManager::kTradingArea, false);
        BankOrderEntryTest::TearDown();
    }

    static BusinessManager* bank() { return BusinessManager::getInstance(); }
    // The desk's long lots of gold; a side closed whole is no longer held.
    int64_t longLots()
    {
        const std::optional<peers::BankAccount> account = peer.bank().account(kCustomer);
        if (!account || account->holdings.count("Au(T+D)") == 0)
            return 0;
        return account->holdings.at("Au(T+D)").longLots;
    }
    std::vector<std::string> tradeTitles() const
    {
        std::vector<std::string> titles;
        for (const FakeNotices::TradeNotice& notice : notices.tradeNotices)
            titles.push_back(notice.texts.at(0) + " " + notice.texts.at(1));
        return titles;
    }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

} // namespace

TEST_F(BankOrderEntryPeerTest, ALotBoughtThroughTheEntryIsFilledAndThenClosed)
{
    // The desk's gold: bid 459.90, ask 460.10.
    storeBankQuote("Au(T+D)", 460.0f, {460.1, 460.2, 460.3, 460.4, 460.5}, {459.9, 459.8, 459.7, 459.6, 459.5}, 483.0,
                   437.0);
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    // The balance carries lots at the ask and the long margin rate.
    const auto [shortMax, longMax] = bank()->computeMaxHands("Au(T+D)");
    ASSERT_GT(longMax, 0);
    EXPECT_EQ(text(panel->getMaxHandsLabel()),
              LanguageDataBase::getText("lotsNumber") + " " + LanguageDataBase::getText("recordBuy") + " " +
                  std::to_string(longMax) + " / " + LanguageDataBase::getText("recordToSell") + " " +
                  std::to_string(shortMax));

    panel->getButton(BusinessTransaction::kOpponentPriceTag)->performClick();
    EXPECT_EQ(buyPrice(panel), "460.10");
    panel->onButton(BusinessTransaction::kBuyTag);
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);
    EXPECT_EQ(BusinessTransaction::getInstance(), nullptr);
    ASSERT_TRUE(framesUntil([this] { return !notices.tradeNotices.empty(); }));
    EXPECT_EQ(tradeTitles(), std::vector<std::string>{"bOrderSucess Au(T+D)"});
    // The notice tells the price entrusted, in the contract's units.
    EXPECT_EQ(notices.tradeNotices[0].texts.at(2), "recordTitle_k_2");
    EXPECT_EQ(notices.tradeNotices[0].texts.at(3), "460.1");
    EXPECT_EQ(longLots(), 1);
    // The positions are asked again and the long side appears.
    ASSERT_TRUE(framesUntil([] { return bank()->getPositions().count("Au(T+D)_0") == 1; }));

    panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    panel->getButton(BusinessTransaction::kOpponentPriceTag)->performClick();
    EXPECT_EQ(sellPrice(panel), "459.90");
    panel->onButton(BusinessTransaction::kCloseLongTag);
    confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);
    EXPECT_EQ(BusinessTransaction::getInstance(), panel);
    ASSERT_TRUE(framesUntil([this] { return notices.tradeNotices.size() == 2; }));
    EXPECT_EQ(tradeTitles().back(), "bOrderSucess2 Au(T+D)");
    EXPECT_EQ(longLots(), 0);
    EXPECT_TRUE(panel->isShown());
    // One order each: a lot bought to open, a lot sold to close.
    const std::optional<peers::BankAccount> account = peer.bank().account(kCustomer);
    ASSERT_TRUE(account.has_value());
    ASSERT_EQ(account->orders.size(), 2u);
    EXPECT_EQ(account->orders[0].direction, 1);
    EXPECT_EQ(account->orders[0].closeFlag, 0);
    EXPECT_EQ(account->orders[1].direction, 2);
    EXPECT_EQ(account->orders[1].closeFlag, 1);
    EXPECT_EQ(account->orders[1].lots, 1);
}

// The desk quotes a contract as the market does: the opponent price of the
// book is the price the order fills at.
TEST_F(BankOrderEntryPeerTest, TheDeskFillsAtTheMarketsQuoteOfTheContract)
{
    ASSERT_TRUE(peer.prices().set("Au(T+D).ICBCM", 512.30, 512.50));
    storeBankQuote("Au(T+D)", 512.4f, {512.5, 512.6, 512.7, 512.8, 512.9}, {512.3, 512.2, 512.1, 512.0, 511.9}, 560.0,
                   460.0);
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    panel->getButton(BusinessTransaction::kOpponentPriceTag)->performClick();
    EXPECT_EQ(buyPrice(panel), "512.50");
    panel->onButton(BusinessTransaction::kBuyTag);
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);
    ASSERT_TRUE(framesUntil([this] { return !notices.tradeNotices.empty(); }));
    EXPECT_EQ(notices.tradeNotices[0].texts.at(3), "512.5");
    EXPECT_EQ(longLots(), 1);
    const std::optional<peers::BankAccount> account = peer.bank().account(kCustomer);
    ASSERT_TRUE(account.has_value());
    ASSERT_EQ(account->orders.size(), 1u);
    EXPECT_EQ(account->orders[0].price, 51250);
    EXPECT_EQ(account->orders[0].status, peers::BankOrder::kFilled);
}

TEST_F(BankOrderEntryPeerTest, ClosingMoreThanIsHeldIsRefusedAfterTheConfirmation)
{
    storeBankQuote("Au(T+D)", 460.0f, {460.1, 460.2, 460.3, 460.4, 460.5}, {459.9, 459.8, 459.7, 459.6, 459.5}, 483.0,
                   437.0);
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    panel->onButton(BusinessTransaction::kCloseLongTag);
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);
    EXPECT_EQ(notices.keyNotices.back(), "closeBusinessOrderErr 5.0");
    EXPECT_TRUE(panel->isShown());
    // Nothing reached the desk.
    const std::optional<peers::BankAccount> account = peer.bank().account(kCustomer);
    ASSERT_TRUE(account.has_value());
    EXPECT_TRUE(account->orders.empty());
}
