/*
 * Compresses a known text and checks what the inflater gives back for whole, damaged, foreign and
 * empty input. The helper inflated makes the call with a buffer of chosen size and watches its
 * end, while the tests judge the result code: 0 for success, -1 for failure.
 */
#include "Classes/Common/InflateData.h"

#include "support/Gzip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kText = "XAUUSD.GOODS,2026-12-14 16:30:05,2034.55;XAGUSD.GOODS,2026-12-14 16:30:05,23.12;";

std::string inflated(const std::vector<uint8_t>& data, size_t capacity, int& result)
{
    // One extra byte behind the stated capacity holds 0xEE; if it changes, the inflater wrote too
    // far.
    std::vector<uint8_t> buffer(capacity + 1, 0xEE);
    // The length goes in as the room available and comes back as the number of bytes produced.
    size_t length = capacity;
    result = InflateData(data.data(), data.size(), buffer.data(), length);
    EXPECT_LE(length, capacity);
    EXPECT_EQ(buffer[capacity], 0xEE) << "written past the buffer";
    return std::string(buffer.begin(), buffer.begin() + long(length));
}

TEST(InflateData, WholeStream)
{
    // Starts at neither 0 nor -1, so a result that was never set would show.
    int result = -2;
    EXPECT_EQ(inflated(compressed(kText), 4096, result), kText);
    EXPECT_EQ(result, 0);
    // A buffer of exactly the content's size is enough.
    EXPECT_EQ(inflated(compressed(kText), kText.size(), result), kText);
    EXPECT_EQ(result, 0);
}

TEST(InflateData, ContentLargerThanTheBufferFails)
{
    int result = 0;
    inflated(compressed(kText), kText.size() - 1, result);
    EXPECT_EQ(result, -1);

    size_t produced = 0;
    std::vector<uint8_t> data = compressed(kText);
    std::vector<uint8_t> buffer(10);
    EXPECT_EQ(InflateGzip(data.data(), data.size(), buffer.data(), buffer.size(), produced),
              InflateOutcome::BufferFull);
    EXPECT_EQ(produced, 10u);
}

TEST(InflateData, DamagedOrForeignDataFails)
{
    std::vector<uint8_t> data = compressed(kText);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A gzip stream ends in four checksum bytes and four size bytes; cutting six leaves half of
    // the checksum.
    std::vector<uint8_t> truncated(data.begin(), data.end() - 6);
    std::vector<uint8_t> badChecksum = data;
    // Sixth from the end is the third checksum byte, so the content itself stays intact and only
    // the check can fail.
    badChecksum[badChecksum.size() - 6] ^= 0x01;
    const Case cases[] = {
        {"cut short", truncated},
        {"checksum", badChecksum},
        {"zlib header", compressed(kText, true)},
        {"not compressed", std::vector<uint8_t>(kText.begin(), kText.end())},
    };
    for (const Case& c : cases) {
        int result = 0;
        inflated(c.bytes, 4096, result);
        EXPECT_EQ(result, -1) << c.name;
    }
    size_t length = 16;
    uint8_t buffer[16];
    EXPECT_EQ(InflateData(nullptr, 10, buffer, length), -1);
    EXPECT_EQ(InflateData(data.data(), 0, buffer, length), -1);
    // A failed call reports no bytes, although the length went in as 16.
    EXPECT_EQ(length, 0u);
}

TEST(InflateData, EmptyContent)
{
    int result = -2;
    // With capacity 0 the buffer is the guard byte alone, so a single written byte would be
    // noticed.
    EXPECT_EQ(inflated(compressed(""), 0, result), "");
    EXPECT_EQ(result, 0);
}

}  // namespace
