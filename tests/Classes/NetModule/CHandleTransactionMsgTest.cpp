#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "TradeLinkFixture.h"
#include "netcore/PacketMgrBase.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The language rows (key, type, Chinese, English) that the trade login's
// results look up, in English.
void loadLanguage()
{
    const std::vector<std::array<std::string, 4>> rows = {
        {"default", "", "--", "--"},
        {"loginMsg3", "", "", "No server address"},
        {"loginMsg14", "", "", "The trading session expired, signing in again"},
    };
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(uint16_t(rows.size()));
    for (const auto& row : rows)
        for (const std::string& text : row)
            packet.writeString16(text);
    packet.seek(0);
    LanguageDataBase::setCurLanguage(1);
    ASSERT_TRUE(LanguageDataBase::loadLanguage(packet, true));
}

// Queues a message as the link's worker does.
void queue(CHandleTransactionMsg* trade, const std::string& bytes)
{
    MsgPacket* message = trade->getPacketMgr()->getFreePacket();
    message->parseCmd16(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    trade->getPacketMgr()->pushRecvPacket(message);
}

std::string socketEvent(uint16_t state)
{
    return WireBytes(60003).u16(state).text("127.0.0.1");
}

// The dispatcher without a link: messages are queued by hand.
class TradeDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trade = CHandleTransactionMsg::getInstance();
        trade->closeGateway();
        // A timer's first step only starts its clock.
        runOneFrame();
    }
    void TearDown() override
    {
        CHandleTransactionMsg::destroyInstance();
        // The login replies reach the quote gateway's handler, which they make.
        CHandleMsg::destroyInstance();
    }
    void deliver(const std::string& bytes)
    {
        MsgPacket message = receivedMessage(bytes);
        trade->HandleMessage(message);
    }

    TradeFakes fakes;
    CHandleTransactionMsg* trade = nullptr;
};

} // namespace

// The pump takes every queued message in the same frame, in order.
TEST_F(TradeDispatchTest, OneFrameHandlesEveryQueuedMessage)
{
    for (uint16_t i = 0; i < 300; ++i)
        queue(trade, WireBytes(30020).u32(0).text("S" + std::to_string(i)).u32(i).u32(0));
    runOneFrame();
    ASSERT_EQ(fakes.charts.ratios.size(), 300u);
    EXPECT_EQ(fakes.charts.ratios.front(), "S0 0 0");
    EXPECT_EQ(fakes.charts.ratios.back(), "S299 299 0");
    EXPECT_EQ(trade->getPacketMgr()->getRecvCount(), 0);
}

// Ids 4001 to 4999 go to the bank table, which has its own handlers; others
// to the trade handlers; an id without a handler is logged with its length.
TEST_F(TradeDispatchTest, DispatchByOpcode)
{
    LogWatch log;
    deliver(WireBytes(4505).text("{\"return_code\":0,\"order_no\":9}"));
    deliver(WireBytes(4001).u32(7));
    deliver(WireBytes(60002).u16(2).text(""));
    deliver(WireBytes(30019).u32(0).u16(1));
    EXPECT_EQ(fakes.bank.calls, std::vector<std::string>{"onOrderStatusPush {\"return_code\":0,\"order_no\":9}"});
    EXPECT_TRUE(log.contains("Count not find handle function. (opcode:4001, msg len:6)"));
    EXPECT_TRUE(log.contains("Count not find handle function. (opcode:60002, msg len:6)"));
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"applyMoneyMsg1 5.0"});
}

// A close without an earlier connect leaves the bank link's flag alone;
// states 1, 3 and 5 only redraw the network icons.
TEST_F(TradeDispatchTest, SocketEventsWithoutAConnection)
{
    HandleIcbcMetalMsg::getInstance()->setConnected(true);
    for (uint16_t state : {1, 3, 4, 5})
        deliver(socketEvent(state));
    EXPECT_TRUE(HandleIcbcMetalMsg::getInstance()->isConnected());
    EXPECT_EQ(trade->getSocketState(), CHandleTransactionMsg::kClosed);
    EXPECT_EQ(std::count(fakes.net.scene.calls.begin(), fakes.net.scene.calls.end(), "refreshNetState"), 4);
}

// The address is kept only when it can be used.
TEST_F(TradeDispatchTest, ConnectNeedsHostAndPort)
{
    LogWatch log;
    trade->connectTransactionGateway("127.0.0.1", 6001, "token-a");
    trade->connectTransactionGateway("", 6002, "token-b");
    trade->connectTransactionGateway("10.0.0.1", 0, "token-c");
    trade->closeGateway();
    EXPECT_EQ(trade->getIp(), "127.0.0.1");
    EXPECT_EQ(trade->getPort(), 6001);
    EXPECT_EQ(trade->getToken(), "token-a");
    EXPECT_EQ(countOccurrences(log.text(), "connect trade Gateway failed ip is empty or port is 0"), 2);
}

// Results 12 and 16 end with their toast; any other refusal but 14 shows its
// toast; 14 is only logged.
TEST_F(TradeDispatchTest, RefusedTradeLogin)
{
    loadLanguage();
    const struct {
        uint16_t result;
        std::vector<std::string> toasts;
        bool renews;
    } cases[] = {
        {12, {"loginMsg12 3.5"}, false}, {16, {"loginMsg16 3.5"}, false},  {14, {}, true},
        {3, {"loginMsg3 3.5"}, true},    {400, {"loginMsg400 3.5"}, true},
    };
    for (const auto& c : cases) {
        LogWatch log;
        fakes.net.notices.toasts.clear();
        deliver(WireBytes(21108).u16(c.result));
        EXPECT_EQ(toastTexts(fakes.net.notices), c.toasts) << c.result;
        for (const Toast& toast : fakes.net.notices.toasts)
            EXPECT_EQ(toast.color, engine::Color3B(255, 255, 0)) << c.result;
        EXPECT_EQ(log.contains("login transaction gateway falid[" + std::to_string(c.result) + "]"), c.renews)
            << c.result;
        EXPECT_EQ(log.contains("The trading session expired, signing in again"), c.result == 14) << c.result;
        // The quote session stays: no new sign-in from the start.
        EXPECT_FALSE(log.contains("connecting login")) << c.result;
        EXPECT_FALSE(HandleIcbcMetalMsg::getInstance()->isConnected()) << c.result;
        EXPECT_EQ(fakes.charts.openCodeSends, 0) << c.result;
    }
}

TEST_F(TradeDispatchTest, LoginMessageFallsBackToTheGeneralText)
{
    loadLanguage();
    deliver(WireBytes(21111).u16(3));
    deliver(WireBytes(21111).u16(99));
    EXPECT_EQ(toastTexts(fakes.net.notices), (std::vector<std::string>{"loginMsg3 3.5", "loginMsgNone 3.5"}));
}

// ---- over a link ----

using TradeLinkDispatchTest = TradeLinkTest;

// Every connect logs in with the trade token, a 1 and the build number; the
// token itself never reaches the log.
TEST_F(TradeLinkDispatchTest, LoginOnConnectWithoutTheTokenInTheLog)
{
    LogWatch log;
    EXPECT_EQ(hexBytes(message(0)), hexBytes(WireBytes(21108).text(kToken).u8(1).u32(1117)));
    trade->connectTransactionGateway("127.0.0.1", peer.port(), kToken);
    ASSERT_TRUE(runFramesUntil([&] { return trade->getSocketState() == CHandleTransactionMsg::kConnected; }));
    EXPECT_EQ(hexBytes(message(1)), hexBytes(WireBytes(21108).text(kToken).u8(1).u32(1117)));
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_TRUE(log.contains("trade socket connect success"));
}

// The bank link counts as connected from the accepted trade login until the
// link closes; the charts then ask for their symbols' statistics.
TEST_F(TradeLinkDispatchTest, BankLinkFollowsTheTradeLogin)
{
    const uint64_t link = peer.lastAccepted();
    MsgPacket accepted;
    accepted.resetCmd16(21108);
    accepted.writeUInt16(1);
    ASSERT_TRUE(peer.send(link, accepted));
    ASSERT_TRUE(runFramesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
    EXPECT_EQ(fakes.charts.openCodeSends, 1);

    // Requests of every kind go out on this link.
    HandleIcbcMetalMsg::getInstance()->requestBalance();
    trade->requestRanking('d');
    EXPECT_EQ(uint8_t(message(1)[0]) | uint8_t(message(1)[1]) << 8, 4015);
    EXPECT_EQ(hexBytes(message(2)), hexBytes(WireBytes(30017).u8('d')));

    LogWatch log;
    peer.close(link);
    ASSERT_TRUE(runFramesUntil([] { return !HandleIcbcMetalMsg::getInstance()->isConnected(); }));
    EXPECT_TRUE(log.contains("trade socket on close"));
    EXPECT_EQ(trade->getSocketState(), CHandleTransactionMsg::kClosed);
}

// Closing the gateway ends the bank link too: no status follows a freed link.
TEST_F(TradeLinkDispatchTest, CloseEndsTheBankLink)
{
    HandleIcbcMetalMsg::getInstance()->setConnected(true);
    trade->closeGateway();
    EXPECT_FALSE(HandleIcbcMetalMsg::getInstance()->isConnected());
    EXPECT_EQ(trade->getSocketState(), CHandleTransactionMsg::kClosed);
}
