#pragma once

#include "TradePanelFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "peers/market/MarketPeer.h"

#include <string>

// The world scene's panes over the trade link of the member "trader" to the
// market peer, signed in with the account's data received.
class TradePeerTest : public TradePanelTest {
protected:
    void SetUp() override
    {
        TradePanelTest::SetUp();
        peer.script().addMember("trader", "secret-1");
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        scheduler()->update(0);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        ASSERT_TRUE(framesUntil([&] { return !tradeFakes.orders.accountData.empty(); }));
    }

    void TearDown() override
    {
        // The trade link's pump runs on this case's Director, which goes.
        CHandleTransactionMsg::destroyInstance();
        TradePanelTest::TearDown();
    }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};
