/*
 * Drives the quote link against a local GatewayPeer and compares the message bodies that arrive
 * there. Tests that use the socket call connect(), act on the link and wait for a number of bodies
 * before comparing, as the gateway receives them with a delay. The last two tests need no gateway
 * traffic: they put messages in the link's receive queue and call processMessages() themselves.
 */
#include "FloaterQuotesFixture.h"
#include "peers/GatewayPeer.h"

namespace {

using floater::CHandleMsg;

class CHandleMsgTest : public FloaterQuotesTest {
protected:
    // The bodies (opcode first) that the gateway received, in order.
    std::vector<std::string> received() const
    {
        std::vector<std::string> bodies;
        for (const GatewayPeer::Record& record : gateway.records()) {
            if (record.kind == GatewayPeer::Record::Data)
                bodies.push_back(record.bytes);
        }
        return bodies;
    }

    // Holds as soon as at least count bodies are there. A surplus body passes here and is left for
    // the comparison with received().
    bool waitForBodies(size_t count) const
    {
        return gateway.waitFor([count](const GatewayPeer::Records& records) {
            return size_t(std::count_if(records.begin(), records.end(), [](const GatewayPeer::Record& record) {
                       return record.kind == GatewayPeer::Record::Data;
                   })) >= count;
        });
    }

    // Opens the link to the gateway and waits until it is ready.
    void connect()
    {
        // The open only starts the connection. The status reaches 2 while pumpUntil handles the
        // link's messages.
        ASSERT_TRUE(CHandleMsg::getInstance()->OpenSocketByIP("127.0.0.1", gateway.port()));
        ASSERT_TRUE(pumpUntil([] { return CHandleMsg::getInstance()->getSocketStatus() == 2; }));
    }

    // Takes ints because a value such as 0xD0 would be a narrowing error in a list of signed
    // chars. Appending one char at a time also keeps the zero bytes.
    static std::string bytes(std::initializer_list<int> values)
    {
        std::string text;
        for (int value : values)
            text += char(value);
        return text;
    }

    static std::string subscription(const std::vector<std::string>& codes)
    {
        MsgPacket message;
        message.resetCmd16(CHandleMsg::CMD_SHORT_QUOTE_SUBSCRIBE);
        message.writeInt32(2000);
        message.writeUInt16(uint16_t(codes.size()));
        for (const std::string& code : codes)
            message.writeString(code);
        return std::string(reinterpret_cast<const char*>(message.data()), message.length());
    }

    GatewayPeer gateway;
};

TEST_F(CHandleMsgTest, ASubscriptionIsSentOnlyWhenTheCodesChangeOrWhenForced)
{
    connect();
    CHandleMsg* link = CHandleMsg::getInstance();

    // Eight calls give five bodies. A new order of the same codes sends nothing, and neither does
    // DXY.NYF given twice: that list is as long as the last one sent and holds no code that is new
    // to it. Force sends the same codes again, in the order given. An empty list counts as a
    // change and is sent once.
    link->subscribeQuotes({"DXY.NYF"}, false);
    link->subscribeQuotes({"DXY.NYF", "UKOIL.GOODS"}, false);
    link->subscribeQuotes({"UKOIL.GOODS", "DXY.NYF"}, false);
    link->subscribeQuotes({"DXY.NYF", "DXY.NYF"}, false);
    link->subscribeQuotes({"UKOIL.GOODS", "DXY.NYF"}, true);
    link->subscribeQuotes({}, false);
    link->subscribeQuotes({}, false);
    // This call does send, so a body sent by mistake before it would shift the list and fail the
    // comparison.
    link->subscribeQuotes({"USOIL.GOODS"}, false);

    ASSERT_TRUE(waitForBodies(5));
    // Read with the low byte first, this is the command 0x2724, the int32 2000 (D0 07 00 00), the
    // count 1, then the length 7 and its seven characters. Two bodies are spelled out because
    // subscription() builds its bytes with MsgPacket, and an error there could hide on both sides.
    const std::vector<std::string> expected = {
        bytes({0x24, 0x27, 0xD0, 0x07, 0x00, 0x00, 0x01, 0x00, 0x07, 0x00, 'D', 'X', 'Y', '.', 'N', 'Y', 'F'}),
        subscription({"DXY.NYF", "UKOIL.GOODS"}),
        subscription({"UKOIL.GOODS", "DXY.NYF"}),
        bytes({0x24, 0x27, 0xD0, 0x07, 0x00, 0x00, 0x00, 0x00}),
        subscription({"USOIL.GOODS"}),
    };
    EXPECT_EQ(received(), expected);
}

TEST_F(CHandleMsgTest, NothingIsSentOrRememberedBeforeTheLinkIsReady)
{
    CHandleMsg* link = CHandleMsg::getInstance();
    MsgPacket message;
    message.resetCmd16(CHandleMsg::CMD_SHORT_QUOTE_SUBSCRIBE);
    EXPECT_FALSE(link->sendPacket(message));
    link->subscribeQuotes({"DXY.NYF"}, false);

    connect();
    // The earlier call was not remembered: the same codes go out now.
    link->subscribeQuotes({"DXY.NYF"}, false);
    ASSERT_TRUE(waitForBodies(1));
    EXPECT_EQ(received(), std::vector<std::string>{subscription({"DXY.NYF"})});
}

TEST_F(CHandleMsgTest, EveryReadyLinkSubscribesTheRowsAgain)
{
    QuotesManager::getInstance()->addQuote("", "DXY.NYF", "");
    QuotesManager::getInstance()->addQuote("", "UKOIL.GOODS", "");
    // The test itself never calls subscribeQuotes: becoming ready is what sends the codes of the
    // two rows.
    connect();
    ASSERT_TRUE(waitForBodies(1));

    gateway.close(gateway.lastAccepted());
    // Status 4 has to be seen first. The link can still read 2 just after the close, and waiting
    // for 2 alone could then end before the reconnect.
    ASSERT_TRUE(pumpUntil([] { return CHandleMsg::getInstance()->getSocketStatus() == 4; }));
    ASSERT_TRUE(pumpUntil([] { return CHandleMsg::getInstance()->getSocketStatus() == 2; }));
    ASSERT_TRUE(waitForBodies(2));

    const std::string rows = subscription({"DXY.NYF", "UKOIL.GOODS"});
    EXPECT_EQ(received(), (std::vector<std::string>{rows, rows}));
}

TEST_F(CHandleMsgTest, OpeningAgainMovesTheLinkToTheNewAddress)
{
    connect();
    GatewayPeer other;

    ASSERT_TRUE(CHandleMsg::getInstance()->OpenSocketByIP("127.0.0.1", other.port()));
    // Checked before any pumping: the old link's status 2 must be gone at once, or the wait below
    // could be met by it.
    EXPECT_EQ(CHandleMsg::getInstance()->getSocketStatus(), 4);
    ASSERT_NE(other.waitForAccepted(), 0u);
    ASSERT_TRUE(pumpUntil([] { return CHandleMsg::getInstance()->getSocketStatus() == 2; }));
    CHandleMsg::getInstance()->subscribeQuotes({"DXY.NYF"}, false);
    ASSERT_TRUE(other.waitForCount(GatewayPeer::Record::Data, 1));
    EXPECT_TRUE(received().empty());
}

TEST_F(CHandleMsgTest, SixtyQueuedMessagesAreHandledAsFiftyAndThenTen)
{
    QuotesManager::getInstance()->addQuote("", "DXY.NYF", "%.2f");
    // Message i carries the value i, so the row's value tells which message was handled last.
    // Prices count in millionths: 60000000 is shown as "60".
    for (int32_t i = 1; i <= 60; ++i)
        queueReceived(shortQuote("DXY.NYF", i, 1000000 * int64_t(i), 1000000));

    CHandleMsg::getInstance()->processMessages();
    EXPECT_EQ(QuotesManager::getInstance()->findQuote("DXY.NYF")->value, 50);
    EXPECT_EQ(CHandleMsg::getInstance()->getPacketMgr()->getRecvCount(), 10);
    CHandleMsg::getInstance()->processMessages();
    EXPECT_EQ(QuotesManager::getInstance()->findQuote("DXY.NYF")->value, 60);
    EXPECT_EQ(QuotesManager::getInstance()->findQuote("DXY.NYF")->priceText, "60");
}

TEST_F(CHandleMsgTest, ShortOrUnknownMessagesReadAsZeroAndChangeNothingElse)
{
    RecordingDelegate delegate;
    QuotesManager::getInstance()->setDelegate(&delegate);
    QuotesManager::getInstance()->addQuote("", "DXY.NYF", "%.2f");
    // Holds the code but no value, price or reference. The missing fields read as 0, and the row
    // still counts as changed.
    MsgPacket onlyCode;
    onlyCode.resetCmd16(CHandleMsg::CMD_SHORT_QUOTE_PUSH);
    onlyCode.writeString("DXY.NYF");
    queueReceived(onlyCode);
    MsgPacket emptyNews;
    emptyNews.resetCmd16(CHandleMsg::CMD_NEWS_PUSH);
    emptyNews.writeString("");
    queueReceived(emptyNews);
    MsgPacket unknown;
    unknown.resetCmd16(4321);
    unknown.writeString("DXY.NYF");
    queueReceived(unknown);
    MsgPacket tip;
    tip.resetCmd16(CHandleMsg::CMD_SERVER_TIPS);
    tip.writeString("tip");
    queueReceived(tip);
    MsgPacket timeOut;
    timeOut.resetCmd16(CHandleMsg::CMD_QUOTE_SOCKET_EVENT);
    timeOut.writeUInt16(5);
    queueReceived(timeOut);

    CHandleMsg::getInstance()->processMessages();

    const QuoteRow* row = QuotesManager::getInstance()->findQuote("DXY.NYF");
    EXPECT_EQ(row->price, 0);
    EXPECT_EQ(row->referencePrice, 0);
    EXPECT_EQ(row->priceText, "0");
    // The unknown message names the same code, yet only the short quote gives a "changed" line.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"added DXY.NYF", "changed DXY.NYF"}));
    EXPECT_TRUE(NewsManager::getInstance()->isNewsEmpty());
    EXPECT_EQ(CHandleMsg::getInstance()->getSocketStatus(), 5);
    EXPECT_EQ(CHandleMsg::getInstance()->getPacketMgr()->getRecvCount(), 0);
}

} // namespace
