#pragma once

#include <cstddef>
#include <cstdint>

// The Rijndael block cipher: keys and blocks of 16, 24 or 32 bytes. With a
// 16-byte key and block it is AES-128. One object holds one expanded key and
// the chaining block of its mode; nothing works before makeKey succeeded.
class AES {
public:
    // Chaining modes; any other value is ECB.
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };
    static constexpr int kMaxBlockSize = 32;

    AES() = default;
    virtual ~AES() = default;

    // Expands the key and sets the chaining block to the first blockSize bytes
    // of chain (zeros when chain is null). False, and the key stays unmade,
    // for a missing key or a length other than 16, 24 or 32.
    bool makeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockSize);

    // One block of blockSize bytes; in and out may be the same buffer.
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    void decryptBlock(const uint8_t* in, uint8_t* out) const;

    // count bytes, a whole number of blocks; the chaining block carries over
    // from call to call. False, and nothing written, for an unmade key or a
    // count of 0 or not a multiple of the block size.
    bool encrypt(const uint8_t* in, uint8_t* out, size_t count, int mode);
    bool decrypt(const uint8_t* in, uint8_t* out, size_t count, int mode);

    // block ^= other over one block.
    void xorChain(uint8_t* block, const uint8_t* other) const;

    int getBlockSize() const { return m_blockSize; }

private:
    static constexpr int kMaxRounds = 14;

    bool usable(size_t count) const;
    void addRoundKey(uint8_t* state, int round) const;

    bool m_keyMade = false;
    uint8_t m_roundKeys[kMaxRounds + 1][kMaxBlockSize] = {};
    int m_blockSize = 0;
    int m_rounds = 0;
    uint8_t m_chain[kMaxBlockSize] = {};
};
