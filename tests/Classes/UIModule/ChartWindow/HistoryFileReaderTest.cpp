/*
 * Feeds gzip streams built in memory to the history file reader and checks the bars that come out.
 * Good content must yield one bar for each whole record, in file order and in place of whatever
 * the vector held. Bad or oversized content must fail and leave the vector empty, which is why the
 * helpers start with one stale bar in it.
 */
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"

#include "support/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Bar records as a history file holds them: time, high, open, low, close,
// volume, each 8 bytes little-endian.
std::string records(const std::vector<std::vector<int64_t>>& bars)
{
    std::string bytes;
    for (const std::vector<int64_t>& bar : bars)
        for (int64_t value : bar)
            for (int byte = 0; byte < 8; ++byte)
                bytes.push_back(char(uint64_t(value) >> (8 * byte)));
    return bytes;
}

std::vector<KLineBar> read(const std::vector<uint8_t>& file)
{
    std::vector<KLineBar> bars{KLineBar()}; // anything left from before goes
    EXPECT_TRUE(HistoryFileReader::read(file.data(), file.size(), bars));
    return bars;
}

// A gzip stream of that many zero bytes, packed fast.
std::vector<uint8_t> zeros(size_t count)
{
    z_stream stream{};
    // Window bits of 31 are 15 for the largest window plus 16 for a gzip wrapper.
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> chunk(size_t(1) << 20);
    // Room for the worst case up front means deflate never runs out of output, so one call takes
    // in a whole chunk.
    std::vector<uint8_t> out(deflateBound(&stream, uLong(count)));
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    size_t left = count;
    // The body runs at least once, so even a count of zero reaches Z_FINISH and gives a complete
    // stream.
    do {
        const size_t take = std::min(left, chunk.size());
        stream.next_in = chunk.data();
        stream.avail_in = uInt(take);
        left -= take;
        deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    } while (left > 0);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool refused(const std::vector<uint8_t>& file)
{
    std::vector<KLineBar> bars{KLineBar()};
    const bool ok = HistoryFileReader::read(file.data(), file.size(), bars);
    return !ok && bars.empty();
}

TEST(HistoryFileReader, EveryWholeRecordIsABarInFileOrder)
{
    // The last 20 bytes are no whole record.
    const std::string content = records({{1700000000, 2010000000, 2000000000, 1990000000, 2005000000, 1200},
                                         {1700000060, 12500000, 12000000, 11500000, 12250000, 900}}) +
                                std::string(20, '\x7f');
    const std::vector<KLineBar> bars = read(compressed(content));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].time, 1700000000u);
    // Prices are stored in millionths: 2010000000 is read as 2010.0.
    EXPECT_FLOAT_EQ(bars[0].high, 2010.0f);
    EXPECT_FLOAT_EQ(bars[0].open, 2000.0f);
    EXPECT_FLOAT_EQ(bars[0].low, 1990.0f);
    EXPECT_FLOAT_EQ(bars[0].close, 2005.0f);
    EXPECT_EQ(bars[0].volume, 1200u);
    EXPECT_EQ(bars[1].time, 1700000060u);
    EXPECT_FLOAT_EQ(bars[1].close, 12.25f);
    // An empty file is a good file without bars.
    EXPECT_TRUE(read(compressed("")).empty());
}

TEST(HistoryFileReader, AFileThatInflatesFarBeyondItsSizeIsReadWhole)
{
    // Alike records pack to far less than a twentieth of their size.
    std::vector<std::vector<int64_t>> alike(20000, {1700000000, 2, 2, 2, 2, 1});
    const std::vector<uint8_t> file = compressed(records(alike));
    // 20000 records of 48 bytes are 960000 bytes, so the file must be under 48000 for the case to
    // mean anything.
    ASSERT_LT(file.size() * 20, alike.size() * KLineWireBar::kSize);
    EXPECT_EQ(read(file).size(), alike.size());
}

TEST(HistoryFileReader, CutDamagedAndForeignDataIsRefused)
{
    const std::vector<uint8_t> good =
        compressed(records({{1700000000, 1, 1, 1, 1, 1}, {1700000060, 2, 2, 2, 2, 2}, {1700000120, 3, 3, 3, 3, 3}}));
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
    // A gzip stream ends with a 4-byte checksum and a 4-byte length; this drops the length.
    std::vector<uint8_t> noChecksum(good.begin(), good.end() - 4);
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0xFF;
    std::vector<uint8_t> badChecksum = good;
    // The sixth byte from the end lies in the checksum, so the data itself still inflates
    // correctly.
    badChecksum[badChecksum.size() - 6] ^= 0x01;
    const std::string text = "not a history file";
    const std::vector<uint8_t> cases[] = {
        cut, noChecksum, flipped, badChecksum, {text.begin(), text.end()}, compressed(records({}), true), {},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(refused(cases[i])) << i;
    std::vector<KLineBar> bars;
    EXPECT_FALSE(HistoryFileReader::read(nullptr, 0, bars));
}

TEST(HistoryFileReader, ContentBeyondTheLimitIsRefused)
{
    // A trailing part of a record is no reason to refuse a file, so it is the size alone that
    // fails here.
    EXPECT_TRUE(refused(zeros(HistoryFileReader::kMaxContent + KLineWireBar::kSize)));
}

} // namespace
