// The stored form of one drawing, byte for byte, and reading it back: whole,
// one drawing after another without frames, and cut short.

#include "DrawingRecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stream over a copy of the bytes.
struct StoredStream {
    explicit StoredStream(const std::string& bytes) : copy(bytes.begin(), bytes.end())
    {
        // The stream gets a pointer into the member copy, so the buffer outlives a temporary
        // string passed to the constructor.
        stream.initWithBuffer(copy.data(), int32_t(copy.size()), false);
    }
    // Declared before the stream, so it is built first and destroyed last.
    std::vector<uint8_t> copy;
    CCmdPacket stream;
};

// The id is left out because the stored bytes do not carry it.
void expectSame(const DrawingToolRecord& read, const DrawingToolRecord& record, const char* what)
{
    EXPECT_EQ(read.type, record.type) << what;
    EXPECT_EQ(read.lineWidth, record.lineWidth) << what;
    EXPECT_EQ(read.colorIndex, record.colorIndex) << what;
    EXPECT_EQ(read.locked, record.locked) << what;
    EXPECT_EQ(read.hidden, record.hidden) << what;
    // Guards the indexing below; a failed ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(read.points.size(), record.points.size()) << what;
    for (size_t i = 0; i < read.points.size(); ++i) {
        EXPECT_EQ(read.points[i].time, record.points[i].time) << what;
        EXPECT_EQ(read.points[i].price, record.points[i].price) << what;
    }
    EXPECT_EQ(read.text, record.text) << what;
    EXPECT_EQ(read.textValue1, record.textValue1) << what;
    EXPECT_EQ(read.textValue2, record.textValue2) << what;
    EXPECT_EQ(read.extra, record.extra) << what;
}

struct Case {
    const char* what;
    DrawingToolRecord record;
    // Must match hexOf exactly: lower-case pairs with single spaces.
    const char* hex;
};

// The order matters: the last test takes the ellipse with its byte set by index 2.
std::vector<Case> cases()
{
    DrawingToolRecord horizontal = recordOf(1, {{1700000000, 1800.5f}});
    horizontal.lineWidth = 2;
    horizontal.colorIndex = 3;
    horizontal.locked = true;
    DrawingToolRecord text = recordOf(21, {{1, 2}});
    text.hidden = true;
    text.text = "hi";
    // Four different bytes make the byte order visible: they are stored as 04 03 02 01.
    text.textValue1 = 0x01020304;
    text.textValue2 = 5;
    DrawingToolRecord ellipse = recordOf(8, {{1, 2}, {3, 4}, {5, 6}});
    ellipse.extra = true;
    DrawingToolRecord ellipseWithout = recordOf(8, {{1, 2}, {3, 4}, {5, 6}});
    // The type takes one byte, the width four as a float, the colour index comes as 03 00 or 07
    // 00, and the eighth byte joins the point count with the flags: 81 is one point and locked, 41
    // one point and hidden. Eight bytes follow for each point, time before price. The text has its
    // length in front, 02 00 for "hi", and its two values after it.
    return {
        {"a locked horizontal line", horizontal, "01 00 00 00 40 03 00 81 00 f1 53 65 00 10 e1 44"},
        {"a hidden text with its text and values", text,
         "15 00 00 80 3f 07 00 41 01 00 00 00 00 00 00 40 02 00 68 69 04 03 02 01 05 00 00 00"},
        {"an ellipse with its last byte set", ellipse,
         "08 00 00 80 3f 07 00 03 01 00 00 00 00 00 00 40 03 00 00 00 00 00 80 40 05 00 00 00 00 00 c0 40 01"},
        {"an ellipse with its last byte clear", ellipseWithout,
         "08 00 00 80 3f 07 00 03 01 00 00 00 00 00 00 40 03 00 00 00 00 00 80 40 05 00 00 00 00 00 c0 40 00"},
        {"a rectangle ends after its points", recordOf(9, {{1, 2}, {3, 4}}),
         "09 00 00 80 3f 07 00 02 01 00 00 00 00 00 00 40 03 00 00 00 00 00 80 40"},
        {"a position tool ends after its points", recordOf(26, {{1, 2}}),
         "1a 00 00 80 3f 07 00 01 01 00 00 00 00 00 00 40"},
        {"a mark ends after its point", recordOf(17, {{1, 2}}), "11 00 00 80 3f 07 00 01 01 00 00 00 00 00 00 40"},
    };
}

}  // namespace

TEST(DrawingRecordStreamTest, EveryKindOfDrawingIsWrittenInItsStoredForm)
{
    for (const Case& c : cases())
        EXPECT_EQ(hexOf(stored(c.record)), c.hex) << c.what;
}

TEST(DrawingRecordStreamTest, ARecordWithoutPointsWritesNothing)
{
    EXPECT_EQ(stored(recordOf(9, {})), "");
}

TEST(DrawingRecordStreamTest, WhatIsWrittenReadsBackTheSame)
{
    for (const Case& c : cases()) {
        StoredStream bytes(stored(c.record));
        DrawingToolRecord read;
        ASSERT_TRUE(DrawingRecordStream::read(bytes.stream, read)) << c.what;
        expectSame(read, c.record, c.what);
        // A read that stopped too early could still match on the fields; the cursor at the end
        // shows that nothing was left over.
        EXPECT_EQ(bytes.stream.getCursor(), bytes.stream.getLength()) << c.what;
    }
}

// The server copy carries the drawings one after another without their
// lengths: each type must take exactly its own bytes.
TEST(DrawingRecordStreamTest, DrawingsOneAfterAnotherAreEachReadWhole)
{
    std::string all;
    const std::vector<Case> list = cases();
    for (const Case& c : list)
        all += stored(c.record);
    // One stream serves the whole loop, so each read starts where the previous one stopped. If the
    // rectangle took a byte too many, it would swallow the 1a that begins the position tool.
    StoredStream bytes(all);
    for (const Case& c : list) {
        DrawingToolRecord read;
        ASSERT_TRUE(DrawingRecordStream::read(bytes.stream, read)) << c.what;
        expectSame(read, c.record, c.what);
    }
    EXPECT_EQ(bytes.stream.getCursor(), bytes.stream.getLength());
}

TEST(DrawingRecordStreamTest, ADrawingCutShortIsNotRead)
{
    for (const Case& c : cases()) {
        const std::string whole = stored(c.record);
        // The ellipse without its last byte still reads, with the byte 0.
        const size_t shortest = c.record.type == 8 ? whole.size() - 1 : whole.size();
        // An ellipse has 8 + 3 * 8 + 1 = 33 bytes, so cuts to 0 through 31 must fail and 32 is
        // left to the check after the loop; the other types must fail at each length short of the
        // whole.
        for (size_t length = 0; length < shortest; ++length) {
            StoredStream bytes(whole.substr(0, length));
            DrawingToolRecord read;
            EXPECT_FALSE(DrawingRecordStream::read(bytes.stream, read)) << c.what << " cut to " << length;
        }
    }
    const std::vector<Case> list = cases();
    // The ellipse whose last byte is 01 is the telling one: with that byte cut off, extra must
    // read false although the record had it true, and the three points must survive.
    StoredStream bytes(stored(list[2].record).substr(0, stored(list[2].record).size() - 1));
    DrawingToolRecord read;
    ASSERT_TRUE(DrawingRecordStream::read(bytes.stream, read));
    EXPECT_FALSE(read.extra);
    EXPECT_EQ(read.points.size(), 3u);
}
