/*
 * Compresses known text with zlib, wraps it as gzip, zlib or ccz, and checks that ZipUtils gives
 * the same text back or refuses the input. The inflate helpers turn each result into a string,
 * with "<failed>" for a refusal, so a case is one comparison. The key for scrambled ccz data is
 * static state of ZipUtils: it must be set before any scrambling or unscrambling, and tests that
 * set it put zeros back at the end. The last test rebuilds the key table from the output and
 * checks it with a separate XXTEA decryption.
 */
#include "engine/core/ZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using engine::ZipUtils;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes deflateBytes(const std::string& input, int windowBits)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // A single call with Z_FINISH must end the stream, so the buffer takes zlib's upper bound with
    // some room to spare and is cut to total_out afterwards.
    Bytes out(deflateBound(&stream, uLong(input.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// 15 selects the largest window, 32 KB; adding 16 makes zlib write a gzip header and trailer
// instead of its own.
Bytes gzipBytes(const std::string& input) { return deflateBytes(input, 15 + 16); }
Bytes zlibBytes(const std::string& input) { return deflateBytes(input, 15); }

// A ccz container of `payload`; fields big-endian.
Bytes cczBytes(const std::string& payload, char kind, uint16_t type, uint16_t version, uint32_t length)
{
    // The header is 16 bytes: signature and kind (4), type (2), version (2), four zero bytes,
    // length (4). The zlib stream follows. A length of 5000 is written as 00 00 13 88.
    Bytes out = {'C', 'C', 'Z', static_cast<unsigned char>(kind)};
    for (int shift : {8, 0})
        out.push_back(static_cast<unsigned char>(type >> shift));
    for (int shift : {8, 0})
        out.push_back(static_cast<unsigned char>(version >> shift));
    out.insert(out.end(), 4, 0);
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(length >> shift));
    Bytes stream = zlibBytes(payload);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// Inflated text, or "<failed>" when the result was -1 or 0 with no buffer.
std::string inflateCCZ(Bytes bytes)
{
    // A non-null start value that is never dereferenced: the null check below passes only if the
    // failing call cleared the pointer itself.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    // The bytes came in by value, so anything the call changes in the buffer stays out of the
    // caller's copy.
    ptrdiff_t length = ZipUtils::inflateCCZBuffer(bytes.data(), ptrdiff_t(bytes.size()), &out);
    if (length < 0) {
        EXPECT_EQ(out, nullptr);
        return "<failed>";
    }
    std::string text(reinterpret_cast<char*>(out), size_t(length));
    free(out);
    return text;
}

std::string inflateWithHint(const Bytes& bytes, ptrdiff_t hint)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    ptrdiff_t length = ZipUtils::inflateMemoryWithHint(bytes.data(), ptrdiff_t(bytes.size()), &out, hint);
    // Failure is 0 here, whereas inflateCCZBuffer reports it with a negative length.
    if (length == 0) {
        EXPECT_EQ(out, nullptr);
        return "<failed>";
    }
    std::string text(reinterpret_cast<char*>(out), size_t(length));
    free(out);
    return text;
}

std::string pattern(size_t size)
{
    std::string text(size, '\0');
    uint32_t state = 12345;
    for (char& c : text) {
        // A linear congruential generator that wraps at 32 bits, so each run gives the same text.
        // The low bits of such a generator repeat quickly, hence the shift. The first state is
        // 3554416254; shifted it is 54236, which 7 divides, so the text starts with 'a'.
        state = state * 1103515245 + 12345;
        c = char('a' + (state >> 16) % 7);
    }
    return text;
}

TEST(ZipUtils, RecognisesContainers)
{
    Bytes header = {'C', 'C', 'Z', '!', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(ZipUtils::isCCZBuffer(header.data(), 16));
    // The whole 16-byte header must be there, while two bytes are enough to recognise gzip below.
    EXPECT_FALSE(ZipUtils::isCCZBuffer(header.data(), 15));
    header[3] = 'p';
    EXPECT_TRUE(ZipUtils::isCCZBuffer(header.data(), 16));
    header[3] = 'x';
    EXPECT_FALSE(ZipUtils::isCCZBuffer(header.data(), 16));
    // Nothing but a header: no stream to inflate.
    header[3] = '!';
    EXPECT_EQ(inflateCCZ(header), "<failed>");

    Bytes gzip = gzipBytes("x");
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip.data(), 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gzip.data(), 1));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(header.data(), 16));
}

TEST(ZipUtils, CCZHeaderRules)
{
    const std::string payload = pattern(5000);
    const uint32_t size = uint32_t(payload.size());
    // The length field has to match the inflated size exactly: for 5000 bytes both 4999 and 5001
    // are refused.
    struct Case {
        const char* what;
        char kind;
        uint16_t type;
        uint16_t version;
        uint32_t length;
        bool inflates;
    } cases[] = {
        {"plain, version 0", '!', 0, 0, size, true},
        {"plain, version 2", '!', 0, 2, size, true},
        {"plain, version 3", '!', 0, 3, size, false},
        {"plain, compression type 1", '!', 1, 0, size, false},
        {"length shorter than the data", '!', 0, 0, size - 1, false},
        {"length longer than the data", '!', 0, 0, size + 1, false},
        {"length beyond what the stream can hold", '!', 0, 0, 0xffffffffu, false},
        {"length zero", '!', 0, 0, 0, false},
        {"scrambled, version 1", 'p', 0, 1, size, false},
        {"scrambled, compression type 1", 'p', 1, 0, size, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inflateCCZ(cczBytes(payload, c.kind, c.type, c.version, c.length)),
                  c.inflates ? payload : "<failed>")
            << c.what;
}

TEST(ZipUtils, ScrambledCCZIsUnscrambledThenInflated)
{
    ZipUtils::setPvrEncryptionKey(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
    const std::string payload = pattern(20000);
    Bytes bytes = cczBytes(payload, 'p', 0, 0, uint32_t(payload.size()));
    // Scrambling is the same XOR as unscrambling: apply it to the words from offset 12.
    std::vector<uint32_t> words((bytes.size() - 12) / 4);
    // Offset 12 is the length field, so that is scrambled along with the stream. Up to three bytes
    // after the last whole word stay as they are.
    memcpy(words.data(), bytes.data() + 12, words.size() * 4);
    ZipUtils::decodeEncodedPvr(words.data(), ptrdiff_t(words.size()));
    memcpy(bytes.data() + 12, words.data(), words.size() * 4);
    EXPECT_EQ(inflateCCZ(bytes), payload);
    ZipUtils::setPvrEncryptionKey(0, 0, 0, 0);
}

TEST(ZipUtils, GzipGrowsItsBufferUntilTheWholeStreamFits)
{
    const std::string text = pattern(600 * 1024);
    Bytes gzip = gzipBytes(text);
    unsigned char* out = nullptr;
    ptrdiff_t length = ZipUtils::inflateMemory(gzip.data(), ptrdiff_t(gzip.size()), &out);
    // Must stop the test on a mismatch, since the comparison below reads the full text length from
    // out.
    ASSERT_EQ(length, 600 * 1024);
    EXPECT_EQ(memcmp(out, text.data(), text.size()), 0);
    free(out);

    // A hint of one byte is far below the 614400 needed, so the result depends on the buffer
    // growing.
    EXPECT_EQ(inflateWithHint(zlibBytes(text), 1), text);
    EXPECT_EQ(inflateWithHint(gzipBytes(""), 16), "<failed>") << "an empty output is no result";
}

TEST(ZipUtils, BrokenStreamsGiveNothing)
{
    Bytes gzip = gzipBytes(pattern(100000));
    Bytes truncated(gzip.begin(), gzip.begin() + ptrdiff_t(gzip.size() / 2));
    EXPECT_EQ(inflateWithHint(truncated, 1024), "<failed>");
    Bytes damaged = gzip;
    // Even if the damaged bits still decode, the output no longer fits the CRC in the gzip
    // trailer.
    damaged[damaged.size() / 2] ^= 0xff;
    damaged[damaged.size() / 2 + 1] ^= 0xff;
    EXPECT_EQ(inflateWithHint(damaged, 1024), "<failed>");
    Bytes garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(inflateWithHint(garbage, 1024), "<failed>");
}

// XXTEA decryption as published, to check the table against.
void xxteaDecrypt(std::vector<uint32_t>& v, const uint32_t key[4])
{
    const uint32_t delta = 0x9e3779b9;
    const size_t n = v.size();
    // The division needs at least one word. For the table's 1024 words 52 / n is 0, leaving 6
    // rounds, and sum starts at 6 * delta modulo 2^32, 0xb54cda56.
    unsigned rounds = unsigned(6 + 52 / n);
    uint32_t sum = rounds * delta;
    uint32_t y = v[0];
    uint32_t z;
    while (rounds--) {
        uint32_t e = (sum >> 2) & 3;
        // p is unsigned: decrementing it at 0 wraps to the largest value, and p < n then ends the
        // loop.
        for (size_t p = n - 1; p < n; --p) {
            z = v[p == 0 ? n - 1 : p - 1];
            uint32_t mx = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            // y carries the word just decrypted, which is the right-hand neighbour of the next
            // lower p.
            y = v[p] -= mx;
        }
        sum -= delta;
    }
}

TEST(ZipUtils, UnscramblingTouchesThe512FirstWordsThenEvery64th)
{
    const uint32_t key[4] = {1, 2, 3, 4};
    ZipUtils::setPvrEncryptionKey(key[0], key[1], key[2], key[3]);

    std::vector<uint32_t> words(600, 0);
    ZipUtils::decodeEncodedPvr(words.data(), ptrdiff_t(words.size()));
    // Unscrambling XORs, so a zero word turns into its table word and an untouched one stays zero.
    // Of 600 words, 0 to 511 change, then 512 and 576.
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i] != 0, i <= 512 || i == 576) << i;

    std::vector<uint32_t> few(100, 0);
    ZipUtils::decodeEncodedPvr(few.data(), ptrdiff_t(few.size()));
    for (size_t i = 0; i < few.size(); ++i)
        EXPECT_EQ(few[i], words[i]) << i;

    // Zero words show the table itself: 512 words, then every 64th word takes
    // the next table word, wrapping after 1024.
    const size_t total = 512 + 64 * 513;
    std::vector<uint32_t> all(total, 0);
    ZipUtils::decodeEncodedPvr(all.data(), ptrdiff_t(all.size()));
    std::vector<uint32_t> table(all.begin(), all.begin() + 512);
    // Runs 513 times, from 512 to 33280, so the table gets 1025 words. The last one, at index
    // 1024, is the first to come after the wrap and must equal word 0.
    for (size_t i = 512; i < total; i += 64)
        table.push_back(all[i]);
    EXPECT_EQ(table[1024], table[0]);
    table.resize(1024);
    // The table is the encryption of 1024 zero words under the key, so decrypting it has to give
    // zeros again.
    xxteaDecrypt(table, key);
    EXPECT_EQ(table, std::vector<uint32_t>(1024, 0));

    ZipUtils::setPvrEncryptionKey(0, 0, 0, 0);
}

}  // namespace
