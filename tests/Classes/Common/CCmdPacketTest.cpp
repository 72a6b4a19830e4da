/*
 * Exercises a byte stream with one cursor shared by reads and writes. Writes go in at the cursor,
 * extend the length when they pass it and grow the storage when needed; reads move the cursor and
 * report trouble through readFailed(), so a caller can read a whole record and check once. Going
 * back to read what was written needs a seek() first. Storage may belong to the packet or be
 * borrowed, and the later tests cover what growing or replacing it does to the content, the length
 * and the cursor.
 */
#include "Classes/Common/CCmdPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes everything from the start up to the length, wherever the cursor stands, and leaves the
// cursor alone.
std::vector<uint8_t> contentOf(const CCmdPacket& packet)
{
    return std::vector<uint8_t>(packet.getData(), packet.getData() + packet.getLength());
}

// A stream over a copy of the bytes that it owns.
void load(CCmdPacket& packet, const std::vector<uint8_t>& bytes)
{
    // The spare byte keeps the allocation non-empty even for an empty input. The last argument
    // hands the array to the packet, so the caller must not delete it.
    uint8_t* copy = new uint8_t[bytes.size() + 1];
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    packet.initWithBuffer(copy, int32_t(bytes.size()), true);
}

TEST(CCmdPacket, FieldsAreLittleEndianWithoutPadding)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt8(0xAB);
    packet.writeUInt16(0x1234);
    packet.writeUInt32(0x89ABCDEF);
    packet.writeUInt64(0x0102030405060708ull);
    packet.writeString8("hi");
    packet.writeString16("abc");
    const uint8_t raw[2] = {0xFE, 0xFF};
    packet.writeBytes(raw, 2);
    // One length byte precedes the first text and two, low byte first, precede the second. The 25
    // bytes hold no terminators and no alignment gaps.
    const std::vector<uint8_t> expected = {
        0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 8, 7, 6, 5, 4, 3, 2, 1,
        2, 'h', 'i', 3, 0, 'a', 'b', 'c', 0xFE, 0xFF,
    };
    EXPECT_EQ(contentOf(packet), expected);
    EXPECT_EQ(packet.getCursor(), int32_t(expected.size()));
}

TEST(CCmdPacket, EveryFieldKindRoundTrips)
{
    // Four bytes of capacity are too few for the fields below, so the writes also have to grow the
    // storage.
    CCmdPacket packet(4);
    packet.writeUInt8(200);
    packet.writeUInt16(65000);
    packet.writeUInt32(4000000000u);
    packet.writeUInt64(0xFEDCBA9876543210ull);
    // The little-endian bytes of 0x3FC00000, which is 1.5 as a 32-bit float.
    const uint8_t oneAndAHalf[4] = {0x00, 0x00, 0xC0, 0x3F};
    packet.writeBytes(oneAndAHalf, 4);
    packet.writeString8("short");
    packet.writeString16("\xE9\xBB\x84\xE9\x87\x91 gold");
    packet.writeString16("");

    packet.seek(0);
    EXPECT_EQ(packet.readUInt8(), 200);
    EXPECT_EQ(packet.readUInt16(), 65000);
    EXPECT_EQ(packet.readUInt32(), 4000000000u);
    uint8_t wide[8];
    ASSERT_TRUE(packet.readBytes(wide, 8));
    uint64_t value = 0;
    // Starts at the highest index because the lowest byte is stored first.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | wide[i];
    EXPECT_EQ(value, 0xFEDCBA9876543210ull);
    EXPECT_EQ(packet.readFloat(), 1.5f);
    EXPECT_EQ(packet.readString8(), "short");
    // Reads the same two-byte prefix that writeString16() wrote.
    EXPECT_EQ(packet.readString(), "\xE9\xBB\x84\xE9\x87\x91 gold");
    EXPECT_EQ(packet.readString16(), "");
    EXPECT_FALSE(packet.readFailed());
    EXPECT_EQ(packet.getCursor(), packet.getLength());
}

// Gives the raw stream and what must hold after one read: the text length, the cursor position and
// the failure flag.
struct VaryingCase {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t textLength;
    int32_t cursorAfter;
    bool failed;
};

TEST(CCmdPacket, VaryingTextLengths)
{
    // The top bit of the first byte says that a second one follows, and its low seven bits are the
    // low part of the length: 0x81, 0x01 is 1 + 1 x 128 = 129.
    std::vector<uint8_t> long129 = {0x81, 0x01};
    long129.resize(2 + 129, 'x');
    // 127 + 127 x 128 = 16383 is the largest length two bytes can give. With the top bit of the
    // second byte set as well, the length is refused after both bytes are consumed.
    std::vector<uint8_t> longest = {0xFF, 0x7F};
    longest.resize(2 + 16383, 'y');
    const VaryingCase cases[] = {
        {"one byte", {0x05, 'a', 'b', 'c', 'd', 'e'}, 5, 6, false},
        {"two bytes", long129, 129, 131, false},
        {"largest", longest, 16383, 16385, false},
        {"zero in two bytes", {0x80, 0x00, 'z'}, 0, 2, false},
        {"negative", {0x81, 0x80, 'a', 'b'}, 0, 2, true},
        {"past the end", {0x05, 'a', 'b'}, 0, 1, true},
        {"second byte missing", {0x85}, 0, 1, true},
    };
    for (const VaryingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCmdPacket packet;
        load(packet, c.bytes);
        std::string text = packet.readStringVar();
        EXPECT_EQ(text.size(), c.textLength);
        EXPECT_EQ(packet.getCursor(), c.cursorAfter);
        EXPECT_EQ(packet.readFailed(), c.failed);
    }
    CCmdPacket packet;
    load(packet, {0x05, 'a', 'b', 'c', 'd', 'e'});
    EXPECT_EQ(packet.readStringVar(), "abcde");
}

TEST(CCmdPacket, LongTextsReadBackWholeOrAreRefused)
{
    // The sizes lie on both sides of 32767, so a length taken as a signed 16-bit value would turn
    // negative from 32768 on. The marked first and last characters and the byte after the text
    // show whether the read was shifted or cut.
    for (size_t size : {size_t(32767), size_t(32768), size_t(40000), size_t(65535)}) {
        SCOPED_TRACE(size);
        std::string text(size, 'q');
        text.front() = 'A';
        text.back() = 'Z';
        CCmdPacket packet;
        packet.initEmpty();
        ASSERT_TRUE(packet.writeString16(text));
        packet.writeUInt8(7);
        packet.seek(0);
        EXPECT_EQ(packet.readString16(), text);
        EXPECT_EQ(packet.readUInt8(), 7);
        EXPECT_FALSE(packet.readFailed());
    }
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt8(1);
    // 65536 does not fit the two-byte prefix. The refusal comes before anything is written, so
    // length and cursor stay at 1.
    EXPECT_FALSE(packet.writeString16(std::string(65536, 'q')));
    EXPECT_EQ(packet.getLength(), 1);
    EXPECT_EQ(packet.getCursor(), 1);
}

TEST(CCmdPacket, TextRunningPastTheEndKeepsOnlyItsPrefixConsumed)
{
    CCmdPacket packet;
    // The prefix announces 16 bytes and only three follow. The prefix stays consumed, and the next
    // read starts at the first text byte: the failure flag does not block later reads.
    load(packet, {0x10, 0x00, 'a', 'b', 'c'});
    EXPECT_EQ(packet.readString16(), "");
    EXPECT_EQ(packet.getCursor(), 2);
    EXPECT_TRUE(packet.readFailed());
    EXPECT_EQ(packet.readUInt8(), 'a');

    CCmdPacket eight;
    load(eight, {0x03, 'a'});
    EXPECT_EQ(eight.readString8(), "");
    EXPECT_EQ(eight.getCursor(), 1);
    EXPECT_TRUE(eight.readFailed());
}

TEST(CCmdPacket, ShortIntegerReadGivesZeroAndKeepsTheCursor)
{
    CCmdPacket packet;
    load(packet, {1, 2, 3, 4, 5});
    EXPECT_EQ(packet.readUInt16(), 0x0201);
    // Three bytes are left for a four-byte read. The cursor does not move, so the single-byte read
    // that follows still gets the 3.
    EXPECT_EQ(packet.readUInt32(), 0u);
    EXPECT_EQ(packet.getCursor(), 2);
    EXPECT_TRUE(packet.readFailed());
    EXPECT_EQ(packet.readUInt8(), 3);
    EXPECT_EQ(packet.readFloat(), 0.0f);
    uint8_t two[2];
    EXPECT_TRUE(packet.readBytes(two, 2));
    EXPECT_FALSE(packet.readBytes(two, 1));
    // A negative count is refused, just like one that runs past the end.
    EXPECT_FALSE(packet.readBytes(two, -1));
}

// A database-shaped stream: a record count, then per record a text, a 32-bit
// value and a float. Cut anywhere, reading it fails cleanly.
TEST(CCmdPacket, TruncatedRecordFailsCleanly)
{
    CCmdPacket full;
    full.initEmpty();
    full.writeUInt16(2);
    for (const char* name : {"XAUUSD.GOODS", "Au(T+D).ICBCM"}) {
        full.writeString16(name);
        full.writeUInt32(6);
        const uint8_t half[4] = {0, 0, 0, 0x3F};
        full.writeBytes(half, 4);
    }
    const std::vector<uint8_t> bytes = contentOf(full);
    // The stream is 2 + 22 + 23 = 47 bytes long, so 48 cuts are tried, the last one being the
    // whole stream.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        CCmdPacket packet;
        load(packet, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        uint16_t count = packet.readUInt16();
        for (uint16_t i = 0; i < count; ++i) {
            packet.readString16();
            packet.readUInt32();
            packet.readFloat();
        }
        // The flag must stay set once a read has failed. Cut at 10, the first text fails, but the
        // integer after it still finds four bytes and succeeds; only the kept flag reveals the
        // damage. A cut below 2 gives a count of zero, and the flag comes from reading the count.
        EXPECT_EQ(packet.readFailed(), cut < bytes.size());
        EXPECT_LE(packet.getCursor(), packet.getLength());
    }
}

TEST(CCmdPacket, SeekIsBoundedByTheCapacity)
{
    CCmdPacket packet(16);
    // A target out of range is clamped and reported as false: below zero goes to 0, and 16 goes to
    // 15, the last position within the capacity. With no storage the cursor stays at 0.
    EXPECT_FALSE(packet.seek(-5));
    EXPECT_EQ(packet.getCursor(), 0);
    EXPECT_FALSE(packet.seek(16));
    EXPECT_EQ(packet.getCursor(), 15);
    EXPECT_TRUE(packet.seek(10));
    EXPECT_EQ(packet.getCursor(), 10);

    CCmdPacket empty;
    EXPECT_FALSE(empty.seek(3));
    EXPECT_EQ(empty.getCursor(), 0);
}

TEST(CCmdPacket, ShortTexts)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeString8("");
    // A null pointer is written as an empty text, that is, one zero length byte.
    packet.writeString8(nullptr);
    EXPECT_EQ(contentOf(packet), std::vector<uint8_t>({0, 0}));

    std::string longText(300, 'k');
    // Marks the last character that still fits a one-byte length; the 45 after it are cut off.
    longText[254] = 'L';
    packet.writeString8(longText.c_str());
    EXPECT_EQ(packet.getLength(), 2 + 1 + 255);
    packet.seek(2);
    EXPECT_EQ(packet.readString8(), longText.substr(0, 255));
}

TEST(CCmdPacket, GrowthKeepsTheContent)
{
    CCmdPacket packet;
    packet.initEmpty();
    EXPECT_EQ(packet.getCapacity(), 1024);
    packet.writeUInt32(0xDEADBEEF);
    std::vector<uint8_t> block(1500, 0x5A);
    packet.writeBytes(block.data(), int32_t(block.size()));
    // 1504 bytes round up to 2048, plus the 1024 there were.
    EXPECT_EQ(packet.getCapacity(), 3072);
    EXPECT_EQ(packet.getLength(), 1504);
    packet.seek(0);
    EXPECT_EQ(packet.readUInt32(), 0xDEADBEEF);

    CCmdPacket fresh;
    // Nothing was allocated before this write, so the first byte makes a capacity of 1. The next
    // write needs 5 bytes, which round up to 8, plus the 1 there was.
    fresh.writeUInt8(9);
    EXPECT_EQ(fresh.getCapacity(), 1);
    fresh.writeUInt32(1);
    EXPECT_EQ(fresh.getCapacity(), 8 + 1);
    EXPECT_EQ(contentOf(fresh), std::vector<uint8_t>({9, 1, 0, 0, 0}));
}

// Each case starts from the content 1, 2, 3, 4, seeks to seekTo and writes once.
struct OverwriteCase {
    const char* name;
    int32_t seekTo;
    std::vector<uint8_t> written;
    std::vector<uint8_t> content;
};

TEST(CCmdPacket, WritesExtendTheContentToWhatTheyWrote)
{
    // A write inside the content never shortens it. In the last case the cursor is set two bytes
    // past the end, which the capacity allows, and the skipped bytes become part of the content as
    // zeros.
    const OverwriteCase cases[] = {
        {"inside", 1, {9}, {1, 9, 3, 4}},
        {"inside and past the end", 2, {7, 8, 9, 10}, {1, 2, 7, 8, 9, 10}},
        {"at the end", 4, {5}, {1, 2, 3, 4, 5}},
        {"past the end", 6, {7}, {1, 2, 3, 4, 0, 0, 7}},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCmdPacket packet;
        packet.initEmpty();
        const uint8_t start[4] = {1, 2, 3, 4};
        packet.writeBytes(start, 4);
        ASSERT_TRUE(packet.seek(c.seekTo));
        packet.writeBytes(c.written.data(), int32_t(c.written.size()));
        EXPECT_EQ(contentOf(packet), c.content);
        EXPECT_EQ(packet.getCursor(), c.seekTo + int32_t(c.written.size()));
    }
}

TEST(CCmdPacket, OverwritingACountInPlaceKeepsWhatFollows)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(5);
    packet.writeString8("AU");
    packet.writeString8("AG");
    // The end must be remembered, because writing the count leaves the cursor just behind it and
    // the next write would overwrite the first text.
    int32_t end = packet.getCursor();
    packet.seek(0);
    packet.writeUInt16(2);
    packet.seek(end);
    packet.writeUInt8(0xEE);

    packet.seek(0);
    EXPECT_EQ(packet.readUInt16(), 2);
    EXPECT_EQ(packet.readString8(), "AU");
    EXPECT_EQ(packet.readString8(), "AG");
    EXPECT_EQ(packet.readUInt8(), 0xEE);
    EXPECT_FALSE(packet.readFailed());
}

TEST(CCmdPacket, BorrowedBytesAreSharedAndNeverFreed)
{
    uint8_t bytes[4] = {0x10, 0x20, 0x30, 0x40};
    CCmdPacket first;
    CCmdPacket second;
    // Passing false leaves ownership with the caller, which is needed here as the array lives on
    // the stack.
    first.initWithBuffer(bytes, 4, false);
    second.initWithBuffer(bytes, 4, false);
    // Changes the array itself: the second packet reads 0x10 ^ 0xFF = 0xEF, and the last byte
    // becomes 0xBF.
    first.xorAll(0xFF);
    EXPECT_EQ(second.readUInt8(), 0xEF);
    EXPECT_EQ(bytes[3], 0xBF);

    // Growing a borrowing stream copies the content into storage of its own.
    first.seek(3);
    // Two bytes at position 3 need a capacity of 5, one more than the borrowed array has. The
    // array keeps its 0xBF because the write goes to the new storage.
    first.writeUInt16(0x5566);
    EXPECT_NE(first.getData(), bytes);
    EXPECT_EQ(bytes[3], 0xBF);
    EXPECT_EQ(contentOf(first), std::vector<uint8_t>({0xEF, 0xDF, 0xCF, 0x66, 0x55}));
}

TEST(CCmdPacket, ReserveReplacesTheStorage)
{
    CCmdPacket packet;
    packet.initEmpty();
    std::vector<uint8_t> block(20, 1);
    packet.writeBytes(block.data(), 20);

    // 16384 is the largest size accepted. A refused call leaves capacity and content length as
    // they were.
    EXPECT_FALSE(packet.reserve(16385));
    EXPECT_EQ(packet.getCapacity(), 1024);
    EXPECT_EQ(packet.getLength(), 20);

    EXPECT_TRUE(packet.reserve(16384));
    EXPECT_EQ(packet.getCapacity(), 16384);
    EXPECT_EQ(packet.getLength(), 20);
    EXPECT_EQ(packet.getCursor(), 20);

    // Shrinking below the content pulls both length and cursor down to the new capacity.
    EXPECT_TRUE(packet.reserve(8));
    EXPECT_EQ(packet.getLength(), 8);
    EXPECT_EQ(packet.getCursor(), 8);
    packet.seek(0);
    // reserve() does not carry the old bytes over. If it did, this would read 0x01010101.
    EXPECT_EQ(packet.readUInt32(), 0u);
}

}  // namespace
