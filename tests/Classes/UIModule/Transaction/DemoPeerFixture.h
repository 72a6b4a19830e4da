#pragma once

#include "TransactionFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "peers/market/MarketPeer.h"

// The demo account of the member "trader" signed in at the market peer's
// trade gateway, the real store taking its messages.
class DemoTradingPeerTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        // The real store takes the demo messages; the rest stay fakes.
        TradeNeighbours::setOrders(store());
        NetNeighbours::setNotices(&notices);
        member = peer.script().addMember("trader", "secret-1");
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        // The handler made by an earlier test pumps on that test's
        // scheduler: this one pumps it too.
        const auto pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        if (!scheduler()->isScheduled(pump, trade))
            scheduler()->scheduleForever(pump, trade, 0, false);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        ASSERT_TRUE(framesUntil([&] { return store()->getBalance() > 0; }));
    }

    void TearDown() override
    {
        if (trade != nullptr)
            trade->closeGateway();
        TradeNeighbours::setOrders(nullptr);
        TransactionPanelTest::TearDown();
    }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    peers::MarketAccount member;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

