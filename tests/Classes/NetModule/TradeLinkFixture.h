#pragma once

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "TradeFakes.h"
#include "TradeTestKit.h"
#include "peers/GatewayPeer.h"

#include <gtest/gtest.h>

#include <string>

// The n-th message (from 0) that a recording gateway peer received, waiting
// for it; "(none)" when it does not come.
inline std::string gatewayMessage(GatewayPeer& peer, size_t n)
{
    if (!peer.waitForCount(GatewayPeer::Record::Data, n + 1))
        return "(none)";
    size_t seen = 0;
    for (const GatewayPeer::Record& record : peer.records()) {
        if (record.kind == GatewayPeer::Record::Data && seen++ == n)
            return record.bytes;
    }
    return "(none)";
}

// The trade dispatcher linked to a gateway peer that records every message
// it receives; the fakes stand in for the rest of the program.
class TradeLinkTest : public ::testing::Test {
protected:
    static constexpr const char* kToken = "trade-token-7f3a";

    void SetUp() override
    {
        trade = CHandleTransactionMsg::getInstance();
        trade->connectTransactionGateway("127.0.0.1", peer.port(), kToken);
        ASSERT_TRUE(runFramesUntil([&] { return trade->getSocketState() == CHandleTransactionMsg::kConnected; }));
        // The trade login goes first.
        ASSERT_TRUE(peer.waitForCount(GatewayPeer::Record::Data, 1));
    }

    void TearDown() override { CHandleTransactionMsg::destroyInstance(); }

    size_t received() const { return peer.count(GatewayPeer::Record::Data); }

    // The n-th message (from 0) that the peer received, waiting for it.
    std::string message(size_t n) { return gatewayMessage(peer, n); }

    TradeFakes fakes;
    GatewayPeer peer;
    CHandleTransactionMsg* trade = nullptr;
};
