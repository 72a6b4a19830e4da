/*
 * Checks how a MsgPacket loads, writes, reads and scrambles a message, and how KeyStream and
 * xorBuffer apply a key to raw bytes. A packet's storage is twice its payload length, and separate
 * read and write positions move through it. Much here rests on that: a read past the length can
 * still land inside the storage, and a bounded packet judges a write by the storage size, not by
 * the length. The failures tested show in a return value or in readFailed and writeFailed, and in
 * some cases also as a warning that a LogCapture collects.
 */
#include "netcore/MsgPacket.h"
#include "netcore/Scramble.h"
#include "netcore/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

std::vector<uint8_t> payload(const MsgPacket& packet)
{
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.length());
}

TEST(MsgPacket, ConstructionDefaults)
{
    MsgPacket packet;
    EXPECT_EQ(packet.getFlag(), 1);
    EXPECT_EQ(packet.getCmd(), 0u);
    EXPECT_EQ(packet.getExtra(), 0);
    EXPECT_EQ(packet.getSourceId(), 0u);
    EXPECT_EQ(packet.length(), 0u);
    EXPECT_EQ(packet.maximum(), 64000u);
    EXPECT_TRUE(packet.isBounded());
}

TEST(MsgPacket, ResetCmd16WritesTheCommand)
{
    MsgPacket packet;
    // Values unlike the defaults show what a reset touches: the source id goes back to 0, while
    // flag and extra stay. The command 10100 is 0x2774, stored low byte first as 74 27.
    packet.setSourceId(99);
    packet.setFlag(7);
    packet.setExtra(-3);
    packet.resetCmd16(10100);
    EXPECT_EQ(payload(packet), (std::vector<uint8_t>{0x74, 0x27}));
    EXPECT_EQ(packet.getCmd(), 10100u);
    EXPECT_EQ(packet.getSourceId(), 0u);
    EXPECT_EQ(packet.getFlag(), 7);
    EXPECT_EQ(packet.getExtra(), -3);
    EXPECT_EQ(packet.storageSize(), 4u);  // twice the length, second half zeros
}

TEST(MsgPacket, ResetCmd32WritesFourBytes)
{
    MsgPacket packet;
    packet.resetCmd32(0x01020304);
    EXPECT_EQ(payload(packet), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(MsgPacket, WriteStringAfterCommand)
{
    MsgPacket packet;
    packet.resetCmd16(5);
    packet.writeString("ab");
    // The command takes two bytes, then comes the text's length as a 16-bit count, then the
    // letters without a terminator: 2 + 2 + 2 = 6 bytes.
    EXPECT_EQ(payload(packet), (std::vector<uint8_t>{0x05, 0x00, 0x02, 0x00, 0x61, 0x62}));
    EXPECT_EQ(packet.length(), 6u);
    EXPECT_EQ(packet.getWritePos(), 6);
}

TEST(MsgPacket, EveryFieldKindRoundTrips)
{
    MsgPacket out;
    out.resetCmd16(10004);
    out.writeUInt8(0xAB);
    out.writeInt8(-2);
    out.writeUInt16(0xBEEF);
    out.writeInt16(-300);
    out.writeInt32(-123456789).writeString("XAUUSD.GOODS");
    out.writeUInt32(0xDEADBEEF);
    out.writeInt64(-9999999999999999LL);
    out.writeUInt64(0x0102030405060708ULL);
    out.writeDouble(2.5);
    out.writeString("");
    // Raw bytes go in without a count, so after the reads below the read position stands right on
    // the 'x'.
    out.writeBytes("xyz", 3);

    MsgPacket in;
    ASSERT_TRUE(in.parseCmd16(out.data(), out.length()));
    EXPECT_EQ(in.getCmd(), 10004u);
    uint8_t u8;
    int8_t i8;
    uint16_t u16;
    int16_t i16;
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    double d;
    std::string s1, s2;
    // The reads must repeat the order and widths of the writes, since each one just takes the next
    // bytes. The parse has already moved the read position past the command.
    in.readUInt8(u8).readInt8(i8).readUInt16(u16).readInt16(i16).readInt32(i32).readString(s1);
    in.readUInt32(u32).readInt64(i64).readUInt64(u64).readDouble(d).readString(s2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -123456789);
    EXPECT_EQ(s1, "XAUUSD.GOODS");
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i64, -9999999999999999LL);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s2, "");
    EXPECT_FALSE(in.readFailed());
    EXPECT_EQ(in.peekUInt8(in.getReadPos()), 'x');
    // Little-endian on the wire whatever the host.
    EXPECT_EQ(out.data()[4], 0xEF);
    // The command fills bytes 0 and 1 and the two 8-bit fields bytes 2 and 3, so 0xBEEF lies at 4
    // and 5, low byte first.
    EXPECT_EQ(out.data()[5], 0xBE);
}

TEST(MsgPacket, ParseRefusesShortInputAndLeavesPacketUnchanged)
{
    MsgPacket packet;
    packet.resetCmd16(77);
    const uint8_t one[] = {0x10};
    EXPECT_FALSE(packet.parseCmd16(one, 1));
    EXPECT_FALSE(packet.parseCmd16(nullptr, 4));
    // Three bytes would hold a 16-bit command but not a 32-bit one.
    const uint8_t three[] = {1, 2, 3};
    EXPECT_FALSE(packet.parseCmd32(three, 3));
    EXPECT_EQ(packet.getCmd(), 77u);
    EXPECT_EQ(payload(packet), (std::vector<uint8_t>{77, 0}));
}

TEST(MsgPacket, ParseCmd32ReadsFourByteCommand)
{
    // The first four bytes are 0x2710, or 10000. A parse puts both positions right after the
    // command, so a write made now would land on the 9, not behind it; the length still counts all
    // five bytes.
    const uint8_t body[] = {0x10, 0x27, 0, 0, 9};
    MsgPacket packet;
    ASSERT_TRUE(packet.parseCmd32(body, sizeof body));
    EXPECT_EQ(packet.getCmd(), 10000u);
    EXPECT_EQ(packet.getReadPos(), 4);
    EXPECT_EQ(packet.getWritePos(), 4);
    EXPECT_EQ(packet.length(), 5u);
}

TEST(MsgPacket, ReadPastLengthInsideStorageGivesZeroWithoutWarning)
{
    LogCapture log;
    const uint8_t body[] = {0x34, 0x12};
    MsgPacket packet;
    ASSERT_TRUE(packet.parseCmd16(body, 2));
    int16_t value = -1;
    // The field covers bytes 2 and 3, past the length but in the zero half of the storage. The
    // read is marked as failed yet logs nothing, so a caller has to ask readFailed to notice it.
    packet.readInt16(value);  // storage is 4 bytes: still inside
    EXPECT_EQ(value, 0);
    EXPECT_EQ(log.count(), 0u);
    EXPECT_TRUE(packet.readFailed());

    packet.readInt16(value);  // now past the storage
    EXPECT_EQ(value, 0);
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0].second, "1 read error form [4] for len:2");
    EXPECT_EQ(log.lines()[0].first, SOCKET_LOG_WARNING);
    EXPECT_EQ(packet.getReadPos(), 6);  // advances regardless
}

TEST(MsgPacket, ReadStringWithCountBeyondDataIsEmpty)
{
    MsgPacket out;
    out.resetCmd16(1);
    out.writeUInt16(50);
    out.writeBytes("abc", 3);
    MsgPacket in;
    ASSERT_TRUE(in.parseCmd16(out.data(), out.length()));
    std::string text = "old";
    // The count says 50 but three bytes follow. The old text is cleared, and the position stops
    // after the count, at 2 + 2 = 4, so the three bytes stay unread.
    in.readString(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(in.getReadPos(), 4);
    EXPECT_TRUE(in.readFailed());
}

TEST(MsgPacket, PeekOutsideStorageGivesZero)
{
    LogCapture log;
    MsgPacket packet;
    packet.resetCmd16(0x1234);
    EXPECT_EQ(packet.peekUInt16(0), 0x1234);
    EXPECT_EQ(packet.peekUInt16(2), 0);  // the zero half of the storage
    EXPECT_EQ(log.count(), 0u);
    // This peek is too wide and the next has a negative offset; each logs a warning, which makes
    // the count of 2. Peeks leave the read position alone.
    EXPECT_EQ(packet.peekUInt64(0), 0u);  // storage holds only 4 bytes
    EXPECT_EQ(packet.peekUInt16(-1), 0);
    EXPECT_EQ(log.count(), 2u);
    EXPECT_EQ(packet.getReadPos(), 0);
}

TEST(MsgPacket, XorWithKey)
{
    MsgPacket packet;
    packet.resetCmd16(0x0102);
    packet.writeBytes("\x10\x20\x30", 3);
    std::vector<uint8_t> plain = payload(packet);

    packet.xorWithKey("");
    EXPECT_EQ(payload(packet), plain);

    // The key repeats from the start of the payload, so the command is scrambled too: byte 0 with
    // 'A', byte 1 with 'B', byte 2 with 'A' again. A second pass with the same key undoes the
    // first.
    packet.xorWithKey("AB");
    std::vector<uint8_t> scrambled = payload(packet);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(scrambled[i], plain[i] ^ (i % 2 == 0 ? 'A' : 'B')) << i;
    packet.xorWithKey("AB");
    EXPECT_EQ(payload(packet), plain);
}

TEST(MsgPacket, XorBufferIgnoresEmptyInput)
{
    uint8_t bytes[] = {1, 2, 3};
    xorBuffer(bytes, 3, "");
    xorBuffer(nullptr, 3, "k");
    xorBuffer(bytes, 0, "k");
    EXPECT_EQ(bytes[0], 1);
    // The key is longer than the data, so only its first three characters are used.
    xorBuffer(bytes, 3, "123456");
    EXPECT_EQ(bytes[0], 1 ^ '1');
    EXPECT_EQ(bytes[2], 3 ^ '3');
}

// The bound: storage is twice the length, so a bounded packet refuses a field
// once the storage plus the width reaches the maximum.
struct BoundCase {
    uint32_t length;  // payload length before the write
    // Field width in bytes: 2 and 4 pick their own write in the test, any other value gets the
    // 8-byte one.
    int width;
    bool accepted;
};

class MsgPacketBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MsgPacketBound, RefusedWriteLeavesPacketUnchanged)
{
    const BoundCase& c = GetParam();
    LogCapture log;
    MsgPacket packet;
    packet.resetCmd16(1);
    // The command already takes two bytes, so the filler is the rest. It passes the bound because
    // the check uses the storage before the write: 4 + 31997 = 32001 in the longest case.
    std::vector<uint8_t> filler(c.length - 2, 0x5A);
    packet.writeBytes(filler.data(), uint32_t(filler.size()));
    ASSERT_EQ(packet.length(), c.length);
    ASSERT_FALSE(packet.writeFailed());
    std::vector<uint8_t> before = payload(packet);

    if (c.width == 2)
        packet.writeUInt16(0xFFFF);
    else if (c.width == 4)
        packet.writeInt32(-1);
    else
        packet.writeUInt64(~0ULL);

    if (c.accepted) {
        EXPECT_EQ(packet.length(), c.length + c.width);
        EXPECT_FALSE(packet.writeFailed());
        EXPECT_EQ(log.count(), 0u);
    } else {
        EXPECT_EQ(payload(packet), before);
        EXPECT_TRUE(packet.writeFailed());
        ASSERT_EQ(log.count(), 1u);
        EXPECT_EQ(log.lines()[0].second, "buffer size > max len[64000]");
    }
}

// Each pair lies on the two sides of the limit. For a 2-byte field, length 31998 gives 2 * 31998 +
// 2 = 63998 and passes, while 31999 gives 64000 and is refused. The 4-byte and 8-byte pairs come
// to the same two sums.
INSTANTIATE_TEST_SUITE_P(Cases, MsgPacketBound,
                         ::testing::Values(BoundCase{31998, 2, true}, BoundCase{31999, 2, false},
                                           BoundCase{31997, 4, true}, BoundCase{31998, 4, false},
                                           BoundCase{31995, 8, true}, BoundCase{31996, 8, false}));

TEST(MsgPacket, WriteStringIsAllOrNothing)
{
    LogCapture log;
    MsgPacket packet;
    packet.resetCmd16(1);
    std::vector<uint8_t> filler(31000, 1);
    packet.writeBytes(filler.data(), uint32_t(filler.size()));
    // The length is now 31002 and the storage 62004. The count would raise the storage to 62008,
    // and 62008 + 2000 = 64008 is over the limit. A write that put the count in before finding
    // this out would leave a count without its text.
    uint32_t before = packet.length();
    // The count would fit, the 2000 bytes would not: neither goes in.
    packet.writeString(std::string(2000, 'x'));
    EXPECT_EQ(packet.length(), before);
    EXPECT_TRUE(packet.writeFailed());
}

// At the bound the count's own growth decides: after the count of a packet
// of length 2 the storage is 8 bytes, and 8 + n must stay below 64000.
TEST(MsgPacket, WriteStringAtTheBound)
{
    LogCapture log;
    const struct {
        size_t size;
        bool fits;
    } cases[] = {{63991, true}, {63992, false}, {63993, false}};
    // With 63991 characters the sum is 8 + 63991 = 63999 and the string goes in, for a length of
    // 63995. With 63992 it is exactly 64000, and the length and write position stay at 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        MsgPacket packet;
        packet.resetCmd16(1);
        packet.writeString(std::string(c.size, 'x'));
        EXPECT_EQ(packet.length(), c.fits ? 4 + c.size : 2u);
        EXPECT_EQ(packet.getWritePos(), int32_t(c.fits ? 4 + c.size : 2u));
        EXPECT_EQ(packet.writeFailed(), !c.fits);
    }
}

// The prepared key gives the bytes that a plain key-by-key XOR gives, for
// every length and alignment around its blocks and its eight-byte words, in
// place and into other bytes.
TEST(Scramble, KeyStreamMatchesThePlainDefinition)
{
    // The key lengths 6, 10 and 257 do not divide a word of eight bytes, so the key's phase shifts
    // from word to word. The last key has bytes above 0x7F and a zero in the middle, which would
    // expose sign extension or a key cut off at its zero.
    for (const std::string& key : {std::string("7"), std::string("123456"), std::string("4294967295"),
                                   std::string(257, 'k'), std::string("\x80\xFF\x00z", 4)}) {
        const KeyStream stream(key);
        for (size_t size : {0, 1, 7, 8, 9, 15, 16, 44, 255, 256, 257, 513, 4099}) {
            SCOPED_TRACE(testing::Message() << key.size() << " " << size);
            // The data starts at index 1, which leaves one spare byte before it and two after.
            // Comparing whole vectors then also catches a write outside the range.
            std::vector<uint8_t> bytes(size + 3);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = uint8_t(i * 31 + 7);
            std::vector<uint8_t> expected = bytes;
            for (size_t i = 0; i < size; ++i)
                expected[1 + i] ^= uint8_t(key[i % key.size()]);
            std::vector<uint8_t> viaStream = bytes;
            stream.apply(viaStream.data() + 1, size);  // not aligned
            EXPECT_EQ(viaStream, expected);
            std::vector<uint8_t> viaBuffer = bytes;
            xorBuffer(viaBuffer.data() + 1, uint32_t(size), key);
            EXPECT_EQ(viaBuffer, expected);
            // Written elsewhere, the source left as it was.
            std::vector<uint8_t> copied(size + 3, 0xEE);
            const std::vector<uint8_t> source = bytes;
            // Source and destination start at offsets 1 and 2, so their alignments differ. The
            // bytes on either side of the destination range must keep their 0xEE.
            stream.apply(source.data() + 1, copied.data() + 2, size);
            EXPECT_EQ(source, bytes);
            EXPECT_TRUE(std::equal(copied.begin() + 2, copied.begin() + 2 + long(size), expected.begin() + 1));
            EXPECT_EQ(copied[1], 0xEE);
            EXPECT_EQ(copied[size + 2], 0xEE);
            std::vector<uint8_t> inPlace = bytes;
            stream.apply(inPlace.data() + 1, inPlace.data() + 1, size);
            EXPECT_EQ(inPlace, expected);
            if (size >= 2) {
                EXPECT_EQ(stream.maskAt(0), uint8_t(key[0]));
                // For a one-character key, position 1 wraps round to key[0].
                EXPECT_EQ(stream.maskAt(1), uint8_t(key[1 % key.size()]));
            }
        }
    }
    std::vector<uint8_t> untouched = {1, 2, 3};
    KeyStream().apply(untouched.data(), untouched.size());
    EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
    // The empty key copies.
    std::vector<uint8_t> copy(3);
    KeyStream::plain().apply(untouched.data(), copy.data(), copy.size());
    EXPECT_EQ(copy, untouched);
    EXPECT_EQ(KeyStream::plain().maskAt(0), 0);
}

// A received body loads as parseCmd16 loads the body unscrambled: the same
// command, positions, length and zero half of the storage; refused input
// leaves the packet as it was.
TEST(MsgPacket, ParseReceivedUnscramblesOnTheWayIn)
{
    const KeyStream key("4294967295");
    // The bytes 58 02 are the command 600. With 25 characters of text the body has 27 bytes, so
    // the storage is 54.
    std::string plain = std::string("\x58\x02", 2) + "quote body of some length";
    std::string wire = plain;
    key.apply(reinterpret_cast<uint8_t*>(&wire[0]), wire.size());
    MsgPacket expected;
    ASSERT_TRUE(expected.parseCmd16(reinterpret_cast<const uint8_t*>(plain.data()), uint32_t(plain.size())));

    MsgPacket packet;
    packet.resetCmd16(7);
    packet.writeString(std::string(100, 'x'));  // a longer old body
    packet.setSourceId(60002);
    ASSERT_TRUE(packet.parseReceived(reinterpret_cast<const uint8_t*>(wire.data()), uint32_t(wire.size()), key));
    EXPECT_EQ(payload(packet), payload(expected));
    EXPECT_EQ(packet.getCmd(), 600u);
    EXPECT_EQ(packet.getReadPos(), 2);
    EXPECT_EQ(packet.getWritePos(), 2);
    EXPECT_EQ(packet.storageSize(), 2 * plain.size());
    // The old body's 104 bytes reached beyond the new storage of 54, so any of them left behind
    // would show in bytes 27 to 53.
    EXPECT_TRUE(std::all_of(packet.data() + plain.size(), packet.data() + packet.storageSize(),
                            [](uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(packet.getSourceId(), 60002u);  // left to the taker

    MsgPacket plainLoad;
    ASSERT_TRUE(plainLoad.parseReceived(reinterpret_cast<const uint8_t*>(plain.data()), uint32_t(plain.size()),
                                        KeyStream::plain()));
    EXPECT_EQ(payload(plainLoad), payload(expected));

    LogCapture log;
    const std::vector<uint8_t> before = payload(packet);
    // One byte cannot hold a command and is refused without a log line; the 64000 bytes below
    // reach the maximum and bring the single warning.
    EXPECT_FALSE(packet.parseReceived(reinterpret_cast<const uint8_t*>(wire.data()), 1, key));
    const std::vector<uint8_t> big(64000, 1);
    EXPECT_FALSE(packet.parseReceived(big.data(), uint32_t(big.size()), key));
    EXPECT_EQ(payload(packet), before);
    EXPECT_EQ(log.count(), 1u);  // the bound's warning
}

// A pooled packet carries messages of every size one after another, and its
// bytes move between the room inside it and the heap: whatever the sequence,
// the storage holds what the writes left and reads as zeros where the
// storage grew.
TEST(MsgPacket, StorageAcrossReuseHoldsWhatTheWritesLeft)
{
    const auto bytes = [](size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); };
    const auto join = [](std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const auto load = [](MsgPacket& packet, const std::vector<uint8_t>& body) {
        // A failed ASSERT leaves only this lambda, not the test; the step carries on and the
        // loop's comparisons still run.
        ASSERT_TRUE(packet.parseCmd16(body.data(), uint32_t(body.size())));
    };
    struct Step {
        const char* name;
        std::function<void(MsgPacket&)> apply;
        // The whole storage: the payload, then the rest.
        std::vector<uint8_t> storage;
        size_t length;
    };
    // The steps share one packet, so their order matters. The XOR step works on the six bytes that
    // the step before it loaded: 0xD4 ^ 0x0F = 0xDB in the payload, while the zero half stays
    // zero.
    const std::vector<Step> steps = {
        {"small load", [&](MsgPacket& p) { load(p, bytes(40, 0xA1)); }, join(bytes(40, 0xA1), bytes(40, 0)), 40},
        {"shorter load", [&](MsgPacket& p) { load(p, bytes(12, 0xE5)); }, join(bytes(12, 0xE5), bytes(12, 0)), 12},
        {"grown by a write",
         [&](MsgPacket& p) {
             load(p, bytes(40, 0xA1));
             // A parse leaves the write position at 2, so without this line the 150 bytes would
             // overwrite the loaded body. From 40 on they give a payload of 190 bytes and a
             // storage of 380.
             p.setWritePos(40);
             p.writeBytes(bytes(150, 0xB2).data(), 150);
         },
         join(join(bytes(40, 0xA1), bytes(150, 0xB2)), bytes(190, 0)), 190},
        {"small load after growing", [&](MsgPacket& p) { load(p, bytes(6, 0xD4)); }, join(bytes(6, 0xD4), bytes(6, 0)),
         6},
        {"scrambled in place", [&](MsgPacket& p) { p.xorWithKey("\x0F"); }, join(bytes(6, 0xDB), bytes(6, 0)), 6},
        // Writes after the command shrink the storage to twice their end;
        // the old bytes below that stay, what it grows by is zeros.
        {"writes after the command of a longer body",
         [&](MsgPacket& p) {
             // The load makes 120 bytes of storage. The 16-bit write ends at 4, so the storage
             // shrinks to 8 and bytes 4 to 7 keep 0xF1. The next three bytes end at 7 and the
             // storage grows to 14: byte 7 is still 0xF1, and bytes 8 to 13 arrive as zeros.
             load(p, bytes(60, 0xF1));
             p.writeUInt16(7);
             p.writeBytes(bytes(3, 0xC3).data(), 3);
         },
         {0xF1, 0xF1, 0x07, 0x00, 0xC3, 0xC3, 0xC3, 0xF1, 0, 0, 0, 0, 0, 0}, 7},
        {"large load", [&](MsgPacket& p) { load(p, bytes(1000, 0x99)); }, join(bytes(1000, 0x99), bytes(1000, 0)),
         1000},
        {"reset", [&](MsgPacket& p) { p.resetCmd16(0x0201); }, {0x01, 0x02, 0, 0}, 2},
    };
    MsgPacket packet;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(packet);
        EXPECT_EQ(packet.length(), step.length);
        EXPECT_EQ(std::vector<uint8_t>(packet.data(), packet.data() + packet.storageSize()), step.storage);
    }
}

TEST(MsgPacket, WriteStringRefusesTextsBeyondSixteenBits)
{
    MsgPacket packet;
    // With the bound off, the 64000 maximum cannot be what refuses the text: 70000 is more than
    // 65535, the largest value a 16-bit count can hold.
    packet.setBounded(false);
    packet.resetCmd16(1);
    packet.writeString(std::string(70000, 'x'));
    EXPECT_EQ(packet.length(), 2u);
    EXPECT_TRUE(packet.writeFailed());
}

TEST(MsgPacket, ResetClearsTheFailedMark)
{
    MsgPacket packet;
    packet.setBounded(false);
    packet.resetCmd16(1);
    packet.writeString(std::string(70000, 'x'));
    ASSERT_TRUE(packet.writeFailed());
    // Starting a new message drops the mark; otherwise a reused packet would report the failure of
    // an earlier message.
    packet.resetCmd16(2);
    EXPECT_FALSE(packet.writeFailed());
}

TEST(MsgPacket, OversizedParseIsRefused)
{
    // A body of exactly the maximum is already too long, and the refused parse leaves the earlier
    // command 3 in place.
    std::vector<uint8_t> big(64000, 1);
    MsgPacket packet;
    packet.resetCmd16(3);
    EXPECT_FALSE(packet.parseCmd16(big.data(), uint32_t(big.size())));
    EXPECT_EQ(packet.getCmd(), 3u);
    EXPECT_EQ(packet.length(), 2u);
}

TEST(MsgPacket, CopyLoadsThroughParse)
{
    MsgPacket source;
    source.resetCmd16(10005);
    source.writeInt32(42);
    source.setSourceId(60002);
    source.setExtra(5);
    // The copy takes over the body and the command in it, but the source id and extra start at
    // their defaults. Its read position is 2, so the next read gets the first field, 42.
    MsgPacket copy(source);
    EXPECT_EQ(copy.getCmd(), 10005u);
    EXPECT_EQ(copy.getReadPos(), 2);
    EXPECT_EQ(copy.length(), 6u);
    EXPECT_EQ(copy.getSourceId(), 0u);
    EXPECT_EQ(copy.getExtra(), 0);
    int32_t value = 0;
    copy.readInt32(value);
    EXPECT_EQ(value, 42);

    MsgPacket empty;
    // An empty packet has no command bytes to parse, and its copy is empty too.
    MsgPacket copyOfEmpty(empty);
    EXPECT_EQ(copyOfEmpty.length(), 0u);
}

TEST(MsgPacket, CopyFromAndLoadBytes)
{
    MsgPacket source;
    source.resetCmd16(9);
    source.writeString("hi");
    MsgPacket target;
    target.resetCmd16(1);
    target.writeInt32(7);
    target.copyFrom(source);
    EXPECT_EQ(payload(target), payload(source));

    MsgPacket empty;
    // A source id other than 0 lets the test see that copying an empty packet clears the target
    // instead of leaving it as it was.
    target.setSourceId(5);
    target.copyFrom(empty);
    EXPECT_EQ(target.length(), 0u);
    EXPECT_EQ(target.getCmd(), 0u);
    EXPECT_EQ(target.getSourceId(), 0u);

    EXPECT_FALSE(target.loadBytes(nullptr, 3));
    EXPECT_FALSE(target.loadBytes("abc", 0));
    // Here the write position goes to the end of the bytes, where a later write would append; a
    // parse leaves it just after the command.
    EXPECT_TRUE(target.loadBytes("abc", 3));
    EXPECT_EQ(target.length(), 3u);
    EXPECT_EQ(target.getWritePos(), 3);
}

}  // namespace
