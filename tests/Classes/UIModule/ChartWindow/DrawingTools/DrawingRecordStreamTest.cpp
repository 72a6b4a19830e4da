// The stored form of one drawing, byte for byte, and reading it back: whole,
// one drawing after another without frames, and cut short.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string hexOf(const std::string& bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02x" : " %02x", unsigned(uint8_t(c)));
        text += byte;
    }
    return text;
}

std::string written(const DrawingToolRecord& record)
{
    CCmdPacket stream;
    stream.initEmpty();
    DrawingRecordStream::write(stream, record);
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// A stream over a copy of the bytes.
struct Bytes {
    explicit Bytes(const std::string& bytes) : copy(bytes.begin(), bytes.end())
    {
        stream.initWithBuffer(copy.data(), int32_t(copy.size()), false);
    }
    std::vector<uint8_t> copy;
    CCmdPacket stream;
};

DrawingToolRecord recordOf(int type, std::vector<std::pair<uint32_t, float>> points)
{
    DrawingToolRecord record;
    record.type = type;
    record.lineWidth = 1;
    record.colorIndex = 7;
    for (const auto& [time, price] : points) {
        DrawingCtrlPoint point;
        point.time = time;
        point.price = price;
        record.points.push_back(point);
    }
    return record;
}

void expectSame(const DrawingToolRecord& read, const DrawingToolRecord& record, const char* what)
{
    EXPECT_EQ(read.type, record.type) << what;
    EXPECT_EQ(read.lineWidth, record.lineWidth) << what;
    EXPECT_EQ(read.colorIndex, record.colorIndex) << what;
    EXPECT_EQ(read.locked, record.locked) << what;
    EXPECT_EQ(read.hidden, record.hidden) << what;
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
    const char* hex;
};

std::vector<Case> cases()
{
    DrawingToolRecord horizontal = recordOf(1, {{1700000000, 1800.5f}});
    horizontal.lineWidth = 2;
    horizontal.colorIndex = 3;
    horizontal.locked = true;
    DrawingToolRecord text = recordOf(21, {{1, 2}});
    text.hidden = true;
    text.text = "hi";
    text.textValue1 = 0x01020304;
    text.textValue2 = 5;
    DrawingToolRecord ellipse = recordOf(8, {{1, 2}, {3, 4}, {5, 6}});
    ellipse.extra = true;
    DrawingToolRecord ellipseWithout = recordOf(8, {{1, 2}, {3, 4}, {5, 6}});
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
        EXPECT_EQ(hexOf(written(c.record)), c.hex) << c.what;
}

TEST(DrawingRecordStreamTest, ARecordWithoutPointsWritesNothing)
{
    EXPECT_EQ(written(recordOf(9, {})), "");
}

TEST(DrawingRecordStreamTest, WhatIsWrittenReadsBackTheSame)
{
    for (const Case& c : cases()) {
        Bytes bytes(written(c.record));
        DrawingToolRecord read;
        ASSERT_TRUE(DrawingRecordStream::read(bytes.stream, read)) << c.what;
        expectSame(read, c.record, c.what);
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
        all += written(c.record);
    Bytes bytes(all);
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
        const std::string whole = written(c.record);
        // The ellipse without its last byte still reads, with the byte 0.
        const size_t shortest = c.record.type == 8 ? whole.size() - 1 : whole.size();
        for (size_t length = 0; length < shortest; ++length) {
            Bytes bytes(whole.substr(0, length));
            DrawingToolRecord read;
            EXPECT_FALSE(DrawingRecordStream::read(bytes.stream, read)) << c.what << " cut to " << length;
        }
    }
    const std::vector<Case> list = cases();
    Bytes bytes(written(list[2].record).substr(0, written(list[2].record).size() - 1));
    DrawingToolRecord read;
    ASSERT_TRUE(DrawingRecordStream::read(bytes.stream, read));
    EXPECT_FALSE(read.extra);
    EXPECT_EQ(read.points.size(), 3u);
}
