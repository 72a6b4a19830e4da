#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Unpacks data that arrives compressed: the engine's ccz container (a zlib
// stream behind a 16-byte header, plain "CCZ!" or scrambled "CCZp") and zlib
// or gzip streams. Every buffer handed out is the caller's, freed with free.
class ZipUtils {
public:
    static bool isCCZBuffer(const unsigned char* buffer, ptrdiff_t len);
    static bool isGZipBuffer(const unsigned char* buffer, ptrdiff_t len);

    // The uncompressed length with the bytes in `out`, or -1 with `out` null.
    // A scrambled buffer is unscrambled in place.
    static ptrdiff_t inflateCCZBuffer(unsigned char* buffer, ptrdiff_t len, unsigned char** out);

    // A zlib or gzip stream inflated whole: the length with the bytes in
    // `out`, or 0 with `out` null. The output starts at `outLengthHint` bytes
    // and doubles while it is too small.
    static ptrdiff_t inflateMemory(const unsigned char* in, ptrdiff_t inLength, unsigned char** out);
    static ptrdiff_t inflateMemoryWithHint(const unsigned char* in, ptrdiff_t inLength, unsigned char** out,
                                           ptrdiff_t outLengthHint);

    // Unscrambles the words of a "CCZp" body in place: the first 512 words,
    // then every 64th word, each XORed with the next word of a table derived
    // once from the key.
    static void decodeEncodedPvr(uint32_t* data, ptrdiff_t len);
    // The four key words of the scrambled variant; nothing in the program
    // sets them, so they are zero unless a caller does.
    static void setPvrEncryptionKey(uint32_t key1, uint32_t key2, uint32_t key3, uint32_t key4);
};

}  // namespace engine
