#pragma once

#include "BankEventLog.h"
#include "BankTestSupport.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeLinkFixture.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The bank requests that a recording gateway peer received after the first
// `seen` messages, in order; `seen` moves past them. A request of no fields
// (4038) is sent last and closes the list.
inline std::vector<std::string> takeBankRequests(GatewayPeer& peer, size_t& seen)
{
    HandleIcbcMetalMsg::getInstance()->requestOpenStatus();
    const std::string closing = WireBytes(4038);
    std::vector<std::string> messages;
    for (std::string next = gatewayMessage(peer, seen++); next != closing; next = gatewayMessage(peer, seen++)) {
        messages.push_back(next);
        if (next == "(none)")
            break;
    }
    return messages;
}

// The bank client the link signs in as.
inline constexpr int64_t kClient = 880001;

// The bank account manager on a trade link to a gateway peer that records
// what it is sent; the fakes stand in for the rest of the program. The order
// and trade lists start and end empty.
class BankLinkTest : public TradeLinkTest {
protected:
    void SetUp() override
    {
        TradeLinkTest::SetUp();
        TradeNeighbours::setBank(&manager);
        clearLists();
    }
    void TearDown() override
    {
        // Without a window the overlay has no scene to leave with: the next
        // test of the program starts without it.
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
        clearLists();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        TradeLinkTest::TearDown();
    }

    static void clearLists()
    {
        for (int listType : {2, 3, 6, 7})
            BusinessCommissionManager::getTypeInstance(listType)->clearData(true);
        BusinessHistoryManager::getInstance4()->clearData(true);
        BusinessHistoryManager::getInstance5()->clearData(true);
    }

    // The bank requests that reached the gateway since the last call, in
    // order.
    std::vector<std::string> sent() { return takeBankRequests(peer, m_seen); }
    // One reply as the trade gateway delivers it.
    void reply(uint16_t id, const std::string& body)
    {
        MsgPacket packet = receivedMessage(WireBytes(id).text(body));
        CHandleTransactionMsg::getInstance()->HandleMessage(packet);
    }
    // A page of orders (4012) or the current orders again (4032) for a
    // list, as the gateway delivers it: the list type before the body.
    void orderReply(uint16_t id, uint8_t listType, const std::string& body)
    {
        MsgPacket packet = receivedMessage(WireBytes(id).u8(listType).text(body));
        CHandleTransactionMsg::getInstance()->HandleMessage(packet);
    }

    BankEventLog events;
    BusinessManager manager;

private:
    size_t m_seen = 1;
};

// The first page of a current-order list (today to today + 15 days), as
// sent at the moment `now`.
inline std::string firstCurrentPage(int64_t client, uint8_t listType, int64_t now)
{
    const std::string end = BusinessManager::exchangeDate(now, 15);
    return orderQuery(4012, client, listType, BusinessManager::exchangeDate(now, 0), end, 99999999999, end,
                      "23.59.59", 1, 5);
}
