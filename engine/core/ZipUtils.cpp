/*
 * Turns compressed buffers into newly allocated output in two ways. A ccz buffer is checked,
 * unscrambled when its fourth byte is 'p', and inflated in one call to the length its header
 * declares. A zlib or gzip stream is inflated step by step into a buffer that grows as needed.
 * Unscrambling uses a table built from the key on first use, and setting a key marks that table
 * stale so that the next use rebuilds it.
 */
#include "engine/core/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr ptrdiff_t kHeaderSize = 16;
constexpr ptrdiff_t kDefaultHint = 256 * 1024;
// Deflate cannot shrink data by more than about 1032 to 1.
constexpr uint64_t kMaxDeflateRatio = 1032;

constexpr int kTableSize = 1024;
constexpr int kPlainWords = 512;
constexpr int kSparseStride = 64;

uint32_t s_key[4];
uint32_t s_table[kTableSize];
bool s_tableDerived = false;

uint32_t readBigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t readBigEndian16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

// The table is the XXTEA encryption of a block of zero words under the key:
// 6 + 52 / 1024 = 6 cycles over the whole table.
void deriveTable()
{
    const uint32_t delta = 0x9e3779b9;
    const int n = kTableSize;
    // After a key change the table still holds the words of the previous key, and the derivation
    // must start from zeros.
    memset(s_table, 0, sizeof s_table);
    uint32_t sum = 0;
    uint32_t z = s_table[n - 1];
    for (int cycle = 0; cycle < 6 + 52 / n; ++cycle) {
        sum += delta;
        // Picks the order of the key words for this cycle. In the first, sum ends in 0xb9, so e is
        // 2 and p = 0, 1, 2, 3 use key words 2, 3, 0, 1.
        uint32_t e = (sum >> 2) & 3;
        for (int p = 0; p < n; ++p) {
            uint32_t y = s_table[(p + 1) % n];
            uint32_t mix = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (s_key[(p & 3) ^ e] ^ z));
            z = s_table[p] += mix;
        }
    }
    s_tableDerived = true;
}

}  // namespace

bool ZipUtils::isCCZBuffer(const unsigned char* buffer, ptrdiff_t len)
{
    return buffer && len >= kHeaderSize && memcmp(buffer, "CCZ", 3) == 0 && (buffer[3] == '!' || buffer[3] == 'p');
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ptrdiff_t len)
{
    return buffer && len >= 2 && buffer[0] == 0x1f && buffer[1] == 0x8b;
}

ptrdiff_t ZipUtils::inflateCCZBuffer(unsigned char* buffer, ptrdiff_t len, unsigned char** out)
{
    *out = nullptr;
    if (!isCCZBuffer(buffer, len))
        return -1;
    uint16_t compressionType = readBigEndian16(buffer + 4);
    uint16_t version = readBigEndian16(buffer + 6);
    if (buffer[3] == '!') {
        if (compressionType != 0 || version > 2)
            return -1;
    } else {
        if (compressionType != 0 || version != 0)
            return -1;
        // The words from offset 12 on, copied out so that they are aligned.
        std::vector<uint32_t> words(size_t(len - 12) / 4);
        memcpy(words.data(), buffer + 12, words.size() * 4);
        decodeEncodedPvr(words.data(), ptrdiff_t(words.size()));
        // The fourth byte stays 'p', so a second call on the same buffer would XOR the words back
        // into their scrambled form.
        memcpy(buffer + 12, words.data(), words.size() * 4);
    }
    // Read only after unscrambling, because the length at offset 12 is the first scrambled word.
    // As an example of the limit below, a buffer of 116 bytes holds 100 bytes of stream, so a
    // length above 103200 is refused before anything is allocated.
    uint64_t length = readBigEndian32(buffer + 12);
    // The header's length is believed only as far as the stream can hold it.
    if (length == 0 || length > uint64_t(len - kHeaderSize) * kMaxDeflateRatio)
        return -1;
    auto* bytes = static_cast<unsigned char*>(malloc(length));
    if (!bytes)
        return -1;
    uLongf produced = uLongf(length);
    // A stream longer than the declared length makes uncompress fail for lack of room; a shorter
    // one succeeds, so the produced count is compared as well.
    if (uncompress(bytes, &produced, buffer + kHeaderSize, uLong(len - kHeaderSize)) != Z_OK || produced != length) {
        free(bytes);
        return -1;
    }
    *out = bytes;
    return ptrdiff_t(length);
}

ptrdiff_t ZipUtils::inflateMemory(const unsigned char* in, ptrdiff_t inLength, unsigned char** out)
{
    return inflateMemoryWithHint(in, inLength, out, kDefaultHint);
}

ptrdiff_t ZipUtils::inflateMemoryWithHint(const unsigned char* in, ptrdiff_t inLength, unsigned char** out,
                                          ptrdiff_t outLengthHint)
{
    *out = nullptr;
    if (!in || inLength <= 0 || uint64_t(inLength) > UINT32_MAX || outLengthHint <= 0)
        return 0;
    size_t capacity = size_t(outLengthHint);
    auto* bytes = static_cast<unsigned char*>(malloc(capacity));
    if (!bytes)
        return 0;

    z_stream stream = {};
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = uInt(inLength);
    stream.next_out = bytes;
    stream.avail_out = uInt(capacity);
    // 15 + 32: the window of either a zlib or a gzip header, found automatically.
    int status = inflateInit2(&stream, 15 + 32);
    while (status == Z_OK) {
        status = inflate(&stream, Z_NO_FLUSH);
        // No progress with the input used up means the stream was cut short, and no preset
        // dictionary can be supplied here; both end in failure.
        if (status == Z_NEED_DICT || (status == Z_BUF_ERROR && stream.avail_in == 0))
            status = Z_DATA_ERROR;
        if ((status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0) {
            auto* grown = static_cast<unsigned char*>(realloc(bytes, capacity * 2));
            if (!grown) {
                status = Z_MEM_ERROR;
                break;
            }
            // realloc may have moved the block, so next_out is set anew. The old part is full:
            // growing from 256 KiB to 512 KiB continues at offset 262144 with 256 KiB free.
            bytes = grown;
            stream.next_out = bytes + capacity;
            stream.avail_out = uInt(capacity);
            capacity *= 2;
            status = Z_OK;
        }
    }
    ptrdiff_t produced = ptrdiff_t(stream.total_out);
    inflateEnd(&stream);
    // An empty result is no result either: the caller gets no buffer to free.
    if (status != Z_STREAM_END || produced == 0) {
        free(bytes);
        return 0;
    }
    *out = bytes;
    return produced;
}

void ZipUtils::decodeEncodedPvr(uint32_t* data, ptrdiff_t len)
{
    if (!s_tableDerived)
        deriveTable();
    int b = 0;
    ptrdiff_t i = 0;
    for (; i < len && i < kPlainWords; ++i) {
        data[i] ^= s_table[b++];
        b %= kTableSize;
    }
    // The table position runs on from the first loop: data words 512, 576 and 640 take table words
    // 512, 513 and 514. Data word 33280 is the first to start the table over at 0.
    for (; i < len; i += kSparseStride) {
        data[i] ^= s_table[b++];
        b %= kTableSize;
    }
}

void ZipUtils::setPvrEncryptionKey(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4)
{
    s_key[0] = key1;
    s_key[1] = key2;
    s_key[2] = key3;
    s_key[3] = key4;
    s_tableDerived = false;
}

}  // namespace engine
