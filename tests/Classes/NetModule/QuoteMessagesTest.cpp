/*
 * Checks how QuoteMessages turns quote requests into bytes and server messages into records, with
 * no connection involved. Request tests write a packet and compare its bytes or read its fields
 * back. Reply tests build a packet field by field in wire order, pass it through received() as if
 * it had just arrived, and hand the result to the matching reader. Prices travel as integers in
 * millionths, so 3000000 is read as 3.0. Besides whole messages, the tests cover cut ones, wrong
 * counts and values the readers must drop. The tests share no state and can run in any order.
 */
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/Opcodes.h"
#include "netcore/MsgPacket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Codes = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Keeps the opcode, so the expected byte lists begin with its two bytes, low byte first.
Bytes packetBytes(const MsgPacket& message) { return Bytes(message.data(), message.data() + message.length()); }

// The message as the handler gets it: parsed, read position after the opcode.
MsgPacket received(const MsgPacket& sent)
{
    MsgPacket message;
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. A failed parse is
    // therefore recorded, and the caller still gets the message.
    EXPECT_TRUE(message.parseCmd16(sent.data(), sent.length()));
    return message;
}

// One bar is 48 bytes, with the high ahead of the open. The offsets are millionths: a price of 0
// gives an open of exactly 0, while the high and close stay positive and the low is -2.
void writeWireBar(MsgPacket& message, int64_t time, int64_t price)
{
    message.writeInt64(time);
    message.writeInt64(price + 2); // high
    message.writeInt64(price);     // open
    message.writeInt64(price - 2); // low
    message.writeInt64(price + 1); // close
    message.writeUInt64(10);
}

// Writes 72 bytes: eight 64-bit values, the previous close last, then two 32-bit ones. A snapshot
// still needs its type and kind after them.
void writeWireQuote(MsgPacket& message, int64_t last, int64_t preClose)
{
    for (int64_t value : {last, last, last, int64_t(5), last, last, last, preClose})
        message.writeInt64(value);
    message.writeUInt32(1);
    message.writeUInt32(2);
}

TEST(QuoteMessages, TickSubscriptionBytes)
{
    MsgPacket message;
    QuoteMessages::writeSubscription(message, CMD_QUOTE_SUBSCRIBE, 3000, {"XAUUSD.GOODS"});
    // Low byte first: opcode 0x2774 (10100), interval 0x00000BB8 (3000) in four bytes, one code in
    // two, then the text's length 12 in two. The text follows without a terminator.
    Bytes expected = {0x74, 0x27, 0xB8, 0x0B, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x00};
    const std::string code = "XAUUSD.GOODS";
    expected.insert(expected.end(), code.begin(), code.end());
    EXPECT_EQ(packetBytes(message), expected);
}

TEST(QuoteMessages, PushIntervalIsAtLeastTwoSeconds)
{
    EXPECT_EQ(QuoteMessages::pushInterval(500), 2000u);
    EXPECT_EQ(QuoteMessages::pushInterval(3000), 3000u);
    // As a signed number -1 would be below 2000 and raised to it; unsigned it is the largest value
    // and stays.
    EXPECT_EQ(QuoteMessages::pushInterval(uint32_t(-1)), 0xFFFFFFFFu) << "compared unsigned";
}

TEST(QuoteMessages, ASubscriptionIsASetOfCodes)
{
    struct Case {
        Codes before;
        Codes codes;
        // Whether the set changed, so that a new request is due. Order and repeats don't count,
        // but equal lengths prove nothing: {A, A} after {A, B} is a change.
        bool send;
        // The remembered list afterwards: the new codes in their given order, without repeats. It
        // is replaced even when nothing is sent, as {B, A} after {A, B} shows.
        Codes sent;
    } const cases[] = {
        {{"A", "B"}, {"B", "A"}, false, {"B", "A"}},
        {{"A", "B", "C"}, {"A", "B"}, true, {"A", "B"}},
        {{"A", "B"}, {"A", "A"}, true, {"A"}},
        {{"A"}, {"A", "A"}, false, {"A"}},
        {{}, {}, false, {}},
        {{"A"}, {}, true, {}},
        {{}, {"A", "B"}, true, {"A", "B"}},
    };
    for (const Case& c : cases) {
        // A copy, since replaceSubscription overwrites its first argument and the cases are const.
        Codes remembered = c.before;
        EXPECT_EQ(QuoteMessages::replaceSubscription(remembered, c.codes), c.send) << c.codes.size();
        EXPECT_EQ(remembered, c.sent);
    }
}

TEST(QuoteMessages, RequestLayouts)
{
    MsgPacket kline;
    QuoteMessages::writeKLineQuote(kline, 3000, {{"A.B", 5}, {"C.D", 1}});
    MsgPacket read = received(kline);
    uint32_t interval = 0;
    uint16_t count = 0, period1 = 0, period2 = 0;
    std::string code1, code2;
    read.readUInt32(interval).readUInt16(count).readString(code1).readUInt16(period1).readString(code2).readUInt16(
        period2);
    EXPECT_EQ(read.getCmd(), 10002u);
    EXPECT_EQ(interval, 3000u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(code2, "C.D");
    EXPECT_EQ(period2, 1);
    // Nothing may follow the last period: the fields read above account for the whole message.
    EXPECT_EQ(read.getReadPos(), int32_t(read.length()));

    MsgPacket change;
    QuoteMessages::writeChangeKLine(change, 500, "", 0, "XAUUSD.GOODS", 3);
    // After the interval 500 (F4 01 00 00), the empty old code still takes two length bytes and
    // its period two more; leaving them out would shift the new code.
    EXPECT_EQ(packetBytes(change), (Bytes{0x1D, 0x27, 0xF4, 0x01, 0, 0, 0, 0, 0, 0, 12, 0, 'X', 'A', 'U', 'U', 'S',
                                      'D', '.', 'G', 'O', 'O', 'D', 'S', 3, 0}));

    MsgPacket history;
    QuoteMessages::writeHistoryFileQuery(history, "A.B", 7, QuoteMessages::kNewestFileTime, 513, 255);
    // The time takes eight bytes (0xBB289900 is 3140000000, too large for a signed 32-bit value).
    // The pane 513 is 0x0201, hence 01 02, and the marker ends the message.
    EXPECT_EQ(packetBytes(history), (Bytes{0x16, 0x27, 3, 0, 'A', '.', 'B', 7, 0x00, 0x99, 0x28, 0xBB, 0, 0, 0, 0, 0x01,
                                       0x02, 0xFF}));
}

TEST(QuoteMessages, QuoteWithEachKindOfBlock)
{
    struct Case {
        uint8_t kind;
        // Each known kind has a least size: 160, 400 or 72 bytes. One byte less loses the block
        // but not the quote, which stays complete.
        size_t blockSize; // bytes written after the kind
        bool blockKept;
        // Kinds 2 and 3 take it from the block's first value, so the change is 3.0 - 2.5 = 0.5.
        // Kind 1, an unknown kind or a short block leaves the previous close: 3.0 - 2.0 = 1.0.
        float reference;  // what change is taken against
    } const cases[] = {
        {0, 0, false, 2.0f},   {1, 160, true, 2.0f},  {1, 159, false, 2.0f}, {2, 400, true, 2.5f},
        {2, 399, false, 2.0f}, {3, 72, true, 2.5f},   {3, 71, false, 2.0f},  {9, 400, false, 2.0f},
    };
    for (const Case& c : cases) {
        MsgPacket sent;
        sent.setBounded(false);
        sent.resetCmd16(CMD_QUOTE_SNAPSHOT);
        sent.writeString("Au(T+D).ICBCM");
        writeWireQuote(sent, 3000000, 2000000);
        sent.writeUInt32(77);
        sent.writeUInt8(c.kind);
        Bytes block(c.blockSize, 0);
        if (c.blockSize >= 8)
            block[0] = 0xA0, block[1] = 0x25, block[2] = 0x26; // 2,500,000: 2.5 as a wire price
        if (!block.empty())
            sent.writeBytes(block.data(), uint32_t(block.size()));
        MsgPacket message = received(sent);
        const QuoteSnapshot snapshot = QuoteMessages::readQuoteSnapshot(message);
        EXPECT_TRUE(snapshot.complete);
        EXPECT_EQ(snapshot.code, "Au(T+D).ICBCM");
        EXPECT_EQ(snapshot.type, 77u);
        EXPECT_EQ(snapshot.kind, c.kind);
        EXPECT_EQ(snapshot.extra != nullptr, c.blockKept) << int(c.kind) << " " << c.blockSize;
        EXPECT_EQ(snapshot.quote.last, 3.0f);
        EXPECT_EQ(snapshot.quote.change, 3.0f - c.reference) << int(c.kind) << " " << c.blockSize;
    }
}

TEST(QuoteMessages, MessagesCutShortSaySo)
{
    MsgPacket sent;
    sent.resetCmd16(CMD_QUOTE_SNAPSHOT);
    sent.writeString("A.B");
    // Only the first of the quote's eight values; the code before the cut must still be readable.
    sent.writeInt64(5);
    MsgPacket message = received(sent);
    const QuoteSnapshot snapshot = QuoteMessages::readQuoteSnapshot(message);
    EXPECT_FALSE(snapshot.complete);
    EXPECT_EQ(snapshot.code, "A.B");
    EXPECT_EQ(snapshot.extra, nullptr);

    MsgPacket pushSent;
    pushSent.resetCmd16(CMD_KLINE_PUSH);
    pushSent.writeString("A.B");
    pushSent.writeUInt32(1);
    pushSent.writeInt64(1700000000);
    MsgPacket push = received(pushSent);
    EXPECT_FALSE(QuoteMessages::readKLinePush(push).complete);

    MsgPacket shortSent;
    shortSent.resetCmd16(CMD_SHORT_QUOTE_PUSH);
    shortSent.writeString("A.B");
    shortSent.writeUInt32(1);
    // One price where a short quote needs two.
    shortSent.writeInt64(5);
    MsgPacket cutShort = received(shortSent);
    ShortQuote quote;
    EXPECT_FALSE(QuoteMessages::readShortQuote(cutShort, quote));
}

TEST(QuoteMessages, ShortQuotePush)
{
    MsgPacket sent;
    sent.resetCmd16(CMD_SHORT_QUOTE_PUSH);
    sent.writeString("XAUUSD.GOODS");
    sent.writeUInt32(99);
    sent.writeInt64(2360000000);
    sent.writeInt64(2340000000);
    MsgPacket message = received(sent);
    ShortQuote quote;
    ASSERT_TRUE(QuoteMessages::readShortQuote(message, quote));
    EXPECT_EQ(quote.code, "XAUUSD.GOODS");
    EXPECT_EQ(quote.stamp, 99u);
    EXPECT_EQ(quote.refRaw, 2340000000);
    // The difference of the two raw prices, 20000000 millionths. The second is also kept unscaled
    // in refRaw.
    EXPECT_FLOAT_EQ(quote.change, 20.0f);
}

TEST(QuoteMessages, BarListKeepsValidBarsInOrder)
{
    MsgPacket sent;
    sent.resetCmd16(CMD_KLINE_LIST);
    sent.writeString("XAUUSD.GOODS");
    // The period is one byte in a list but four in a push.
    sent.writeUInt8(5);
    sent.writeUInt32(4); // one more than there is
    writeWireBar(sent, 1700000000, 1000000000);
    writeWireBar(sent, 1700000060, 0);   // open 0: dropped
    writeWireBar(sent, -60, 1000000000); // before 1970: dropped
    writeWireBar(sent, 1700000120, 2000000000);
    sent.writeInt64(1700000180); // a cut bar
    MsgPacket message = received(sent);
    const KLineList list = QuoteMessages::readKLineList(message);
    EXPECT_EQ(list.code, "XAUUSD.GOODS");
    EXPECT_EQ(list.period, 5);
    ASSERT_EQ(list.bars.size(), 2u);
    EXPECT_EQ(list.bars[0].time, 1700000000u);
    EXPECT_EQ(list.bars[1].time, 1700000120u);
    EXPECT_EQ(list.bars[1].open, 2000.0f);

    // A pushed bar is passed on whatever its time.
    MsgPacket pushSent;
    pushSent.resetCmd16(CMD_KLINE_PUSH);
    pushSent.writeString("XAUUSD.GOODS");
    pushSent.writeUInt32(1);
    writeWireBar(pushSent, -60, 1000000000);
    MsgPacket push = received(pushSent);
    const KLinePush pushed = QuoteMessages::readKLinePush(push);
    EXPECT_TRUE(pushed.complete);
    EXPECT_EQ(pushed.period, 1u);
    // The time is narrowed to 32 unsigned bits, so -60 wraps to 4294967236. The list reader drops
    // such a bar; the push reader leaves that decision to its caller.
    EXPECT_EQ(pushed.bar.time, uint32_t(-60));
    EXPECT_EQ(pushed.bar.open, 1000.0f);
}

TEST(QuoteMessages, HistoryFileReplies)
{
    struct Case {
        uint8_t marker;
        // Signed on the wire: -3 is treated as no names, and the name that follows is left unread.
        int8_t count;
        Codes written;
        Codes names;
        // True only when marker 255 comes with no names; an empty reply to another marker is not
        // reported as a missing file.
        bool noFile;
    } const cases[] = {
        {255, 0, {}, {}, true},
        {255, 1, {"a.gz"}, {"a.gz"}, false},
        {7, 0, {}, {}, false},
        {255, -3, {"a.gz"}, {}, true},
        {7, 3, {"a.gz"}, {"a.gz"}, false}, // fewer names than the count
    };
    for (const Case& c : cases) {
        MsgPacket sent;
        sent.resetCmd16(CMD_HISTORY_FILE);
        sent.writeString("A.B");
        sent.writeUInt16(12);
        sent.writeUInt8(c.marker);
        sent.writeUInt8(6);
        sent.writeUInt64(1700000000);
        sent.writeInt8(c.count);
        for (const std::string& name : c.written)
            sent.writeString(name);
        MsgPacket message = received(sent);
        const HistoryFileReply reply = QuoteMessages::readHistoryFile(message);
        EXPECT_EQ(reply.paneId, 12);
        EXPECT_EQ(reply.period, 6);
        EXPECT_EQ(reply.time, 1700000000u);
        EXPECT_EQ(reply.names, c.names) << int(c.count);
        EXPECT_EQ(reply.noFile, c.noFile) << int(c.marker) << " " << int(c.count);
    }
}

// The second value is the negated first, so a reader that swaps the two fails.
void writeSortItem(MsgPacket& message, const std::string& code, uint64_t price, int32_t value1)
{
    message.writeString(code);
    message.writeUInt64(price);
    message.writeInt32(value1);
    message.writeInt32(-value1);
}

TEST(QuoteMessages, SortLists)
{
    MsgPacket sent;
    sent.resetCmd16(CMD_SORT_ID_LIST);
    sent.writeUInt16(3);
    sent.writeUInt16(0);
    sent.writeUInt16(2);
    writeSortItem(sent, "A.B", 12500000, 150);
    writeSortItem(sent, "C.D", 1000000, -25);
    MsgPacket message = received(sent);
    const SortIdList list = QuoteMessages::readSortIdList(message);
    EXPECT_EQ(list.id, 3);
    EXPECT_TRUE(list.first.empty());
    // The second group's items also appear in the joined list, in the same order.
    ASSERT_EQ(list.second.size(), 2u);
    ASSERT_EQ(list.all.size(), 2u);
    EXPECT_EQ(list.all[1].code, "C.D");
    EXPECT_EQ(list.second[0].price, 12.5f);
    // Hundredths on the wire: 150 stands for 1.5.
    EXPECT_EQ(list.second[0].value1, float(150) * 0.01f);
    EXPECT_EQ(list.second[0].value2, float(-150) * 0.01f);

    MsgPacket typesSent;
    typesSent.resetCmd16(CMD_SORT_TYPE_LIST);
    typesSent.writeUInt16(3);
    // The first element must name the pair type, as the element type can't be deduced from bare
    // braces. Id 1 comes twice, and the later name replaces the earlier.
    for (auto [id, name] : {std::pair<uint16_t, const char*>{1, "up"}, {2, "down"}, {1, "gainers"}}) {
        typesSent.writeUInt16(id);
        typesSent.writeString(name);
    }
    MsgPacket types = received(typesSent);
    const auto map = QuoteMessages::readSortTypes(types);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(1), "gainers");

    MsgPacket lineSent;
    lineSent.resetCmd16(CMD_DAY_LINE);
    lineSent.writeString("600000.SH");
    lineSent.writeUInt8(3);
    lineSent.writeUInt8(9);
    lineSent.writeUInt8(8); // one value short
    MsgPacket line = received(lineSent);
    const auto dayLine = QuoteMessages::readDayLine(line);
    EXPECT_EQ(dayLine.first, "600000.SH");
    // The reader returns the values that arrived, without padding to the announced three.
    EXPECT_EQ(dayLine.second, (std::vector<uint8_t>{9, 8}));
}

} // namespace
