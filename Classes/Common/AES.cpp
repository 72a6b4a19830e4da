/*
 * Encrypts and decrypts whole blocks of 16, 24 or 32 bytes with keys of those same lengths, the
 * block size being chosen apart from the key's. makeKey must succeed first: it expands the key
 * into one round key per step and sets the starting chain. encrypt and decrypt then walk the data
 * block by block, using encryptBlock and decryptBlock according to the mode. Both directions
 * advance the same m_chain, which lasts from call to call, so an object carries the position in a
 * message as well as the key.
 */
#include "Classes/Common/AES.h"

#include <algorithm>
#include <cstring>

namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
uint8_t multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        // Doubles a in the field: when the top bit is shifted out, 0x1B folds it back in, so 0x80
        // becomes 0x1B.
        a = uint8_t((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

uint8_t rotateLeft(uint8_t value, int bits) { return uint8_t((value << bits) | (value >> (8 - bits))); }

// The substitution box: the multiplicative inverse followed by the affine map.
struct SubstitutionTables {
    uint8_t forward[256];
    uint8_t inverse[256];

    SubstitutionTables()
    {
        for (int a = 0; a < 256; ++a) {
            // Zero has no inverse and keeps 0 here, which makes forward[0] equal to 0x63.
            uint8_t reciprocal = 0;
            for (int b = 1; a != 0 && b < 256; ++b) {
                if (multiply(uint8_t(a), uint8_t(b)) == 1) {
                    reciprocal = uint8_t(b);
                    break;
                }
            }
            uint8_t s = uint8_t(reciprocal ^ rotateLeft(reciprocal, 1) ^ rotateLeft(reciprocal, 2) ^
                                rotateLeft(reciprocal, 3) ^ rotateLeft(reciprocal, 4) ^ 0x63);
            forward[a] = s;
            // The map is one to one, so the 256 passes fill every entry of the inverse table as
            // well.
            inverse[s] = uint8_t(a);
        }
    }
};

const SubstitutionTables& substitution()
{
    // Computed once, on first use, because the search for inverses is far too slow to repeat for
    // each block.
    static const SubstitutionTables tables;
    return tables;
}

// The state holds the block column by column: byte r of column c is at 4c + r.
struct State {
    uint8_t bytes[AES::kMaxBlockSize];
    int columns;

    void substitute(const uint8_t* table)
    {
        for (int i = 0; i < 4 * columns; ++i)
            bytes[i] = table[bytes[i]];
    }

    // Row r moves left by its offset (right when undoing).
    void shiftRows(bool undo)
    {
        // The offsets depend on the block size: rows 2 and 3 move by 2 and 3 places with 4 or 6
        // columns, but by 3 and 4 with 8.
        const int offsets[4] = {0, 1, columns == 8 ? 3 : 2, columns == 8 ? 4 : 3};
        // A separate buffer is needed because a move in place would overwrite bytes that are still
        // to be read.
        uint8_t shifted[AES::kMaxBlockSize];
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < 4; ++r) {
                int other = (c + offsets[r]) % columns;
                // Undoing uses the same pairs of positions with source and target exchanged. With
                // 4 columns, row 1 of column 0 comes from column 1 and goes back there.
                if (undo)
                    shifted[4 * other + r] = bytes[4 * c + r];
                else
                    shifted[4 * c + r] = bytes[4 * other + r];
            }
        }
        memcpy(bytes, shifted, size_t(4 * columns));
    }

    // Each column times the circulant matrix whose first row is the coefficients.
    void mixColumns(const uint8_t (&coefficients)[4])
    {
        for (int c = 0; c < columns; ++c) {
            uint8_t* column = bytes + 4 * c;
            uint8_t mixed[4] = {};
            // Each row of the matrix is the one above turned right by one place; adding 4 keeps
            // the index from going negative. For kMix, row 1 reads 1, 2, 3, 1.
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    mixed[r] ^= multiply(coefficients[(k - r + 4) % 4], column[k]);
            memcpy(column, mixed, 4);
        }
    }
};

constexpr uint8_t kMix[4] = {2, 3, 1, 1};
// The inverse matrix of kMix in the field, so mixing with one undoes the other.
constexpr uint8_t kUnmix[4] = {14, 11, 13, 9};

bool validLength(int length) { return length == 16 || length == 24 || length == 32; }

}  // namespace

bool AES::makeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockSize)
{
    // A refused call returns before it writes a member, so an earlier key stays in use.
    if (key == nullptr || !validLength(keyLength) || !validLength(blockSize))
        return false;
    const int keyWords = keyLength / 4;
    const int columns = blockSize / 4;
    // The larger of key and block decides: 16 and 16 bytes give 10 rounds, and 32 bytes in either
    // give 14.
    const int rounds = 6 + std::max(keyWords, columns);
    // One round key more than there are rounds, since one is added before the first round: 4 * 11
    // = 44 words for 10 rounds.
    const int totalWords = columns * (rounds + 1);
    const uint8_t* box = substitution().forward;

    uint8_t words[4 * (kMaxRounds + 1) * (kMaxBlockSize / 4)];
    memcpy(words, key, size_t(keyLength));
    uint8_t roundConstant = 1;
    // The key itself forms the first words; each later word is the one keyWords before it, XORed
    // with the word just before, which is transformed at certain places.
    for (int i = keyWords; i < totalWords; ++i) {
        uint8_t word[4];
        memcpy(word, words + 4 * (i - 1), 4);
        if (i % keyWords == 0) {
            // Saved because the bytes are rotated by one place and word[0] is overwritten first.
            uint8_t first = word[0];
            word[0] = uint8_t(box[word[1]] ^ roundConstant);
            word[1] = box[word[2]];
            word[2] = box[word[3]];
            word[3] = box[first];
            // Doubled in the field, not as a plain integer: a 16-byte key with 32-byte blocks
            // needs 29 constants, more than plain doubling could fit in a byte.
            roundConstant = multiply(roundConstant, 2);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Only 32-byte keys get this extra substitution, halfway through each group of 8
            // words.
            for (uint8_t& byte : word)
                byte = box[byte];
        }
        for (int b = 0; b < 4; ++b)
            words[4 * i + b] = uint8_t(words[4 * (i - keyWords) + b] ^ word[b]);
    }
    for (int round = 0; round <= rounds; ++round)
        memcpy(m_roundKeys[round], words + round * blockSize, size_t(blockSize));

    m_blockSize = blockSize;
    m_rounds = rounds;
    memset(m_chain, 0, sizeof m_chain);
    // chain must hold blockSize bytes, which may differ from the key's length; null starts from
    // zeros.
    if (chain != nullptr)
        memcpy(m_chain, chain, size_t(blockSize));
    m_keyMade = true;
    return true;
}

void AES::addRoundKey(uint8_t* state, int round) const
{
    for (int i = 0; i < m_blockSize; ++i)
        state[i] ^= m_roundKeys[round][i];
}

void AES::encryptBlock(const uint8_t* in, uint8_t* out) const
{
    // Without a key the output is left untouched, and the caller is not told.
    if (!m_keyMade)
        return;
    const uint8_t* box = substitution().forward;
    // Working on a copy lets in and out be the same memory.
    State state;
    state.columns = m_blockSize / 4;
    memcpy(state.bytes, in, size_t(m_blockSize));
    addRoundKey(state.bytes, 0);
    for (int round = 1; round <= m_rounds; ++round) {
        state.substitute(box);
        state.shiftRows(false);
        // The last round leaves out the mixing, and decryptBlock relies on that.
        if (round != m_rounds)
            state.mixColumns(kMix);
        addRoundKey(state.bytes, round);
    }
    memcpy(out, state.bytes, size_t(m_blockSize));
}

void AES::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    if (!m_keyMade)
        return;
    const uint8_t* box = substitution().inverse;
    State state;
    state.columns = m_blockSize / 4;
    memcpy(state.bytes, in, size_t(m_blockSize));
    // Runs the rounds backwards, from the last round key to key 0.
    addRoundKey(state.bytes, m_rounds);
    for (int round = m_rounds - 1; round >= 0; --round) {
        state.shiftRows(true);
        state.substitute(box);
        addRoundKey(state.bytes, round);
        // The round key has to come off before the column is unmixed, as encryption added it after
        // mixing. Round 0 had no mixing to undo.
        if (round != 0)
            state.mixColumns(kUnmix);
    }
    memcpy(out, state.bytes, size_t(m_blockSize));
}

void AES::xorChain(uint8_t* block, const uint8_t* other) const
{
    for (int i = 0; i < m_blockSize; ++i)
        block[i] ^= other[i];
}

bool AES::usable(size_t count) const
{
    // There is no padding: 20 bytes with 16-byte blocks are refused whole. The key is tested
    // first, as makeKey is what sets the block size used as divisor.
    return m_keyMade && count != 0 && count % size_t(m_blockSize) == 0;
}

bool AES::encrypt(const uint8_t* in, uint8_t* out, size_t count, int mode)
{
    if (!usable(count))
        return false;
    const size_t size = size_t(m_blockSize);
    for (size_t offset = 0; offset < count; offset += size) {
        const uint8_t* source = in + offset;
        uint8_t* target = out + offset;
        if (mode == CBC) {
            // The source is taken into the chain before the target is written, so encrypting in
            // place works. Two calls of one block each give the same bytes as one call of two.
            xorChain(m_chain, source);
            encryptBlock(m_chain, target);
            memcpy(m_chain, target, size);
        } else if (mode == CFB) {
            uint8_t stream[kMaxBlockSize];
            encryptBlock(m_chain, stream);
            for (size_t i = 0; i < size; ++i)
                target[i] = uint8_t(stream[i] ^ source[i]);
            memcpy(m_chain, target, size);
        } else {
            // Any mode other than CBC and CFB comes here: each block stands alone and the chain is
            // not moved.
            encryptBlock(source, target);
        }
    }
    return true;
}

bool AES::decrypt(const uint8_t* in, uint8_t* out, size_t count, int mode)
{
    if (!usable(count))
        return false;
    const size_t size = size_t(m_blockSize);
    for (size_t offset = 0; offset < count; offset += size) {
        // The ciphertext is kept because writing the target may overwrite it in place, and it is
        // the chain for the next block. To decrypt what this object has just encrypted in CBC or
        // CFB, the chain must first be set back to its start, as makeKey does.
        uint8_t cipher[kMaxBlockSize];
        memcpy(cipher, in + offset, size);
        uint8_t* target = out + offset;
        if (mode == CBC) {
            decryptBlock(cipher, target);
            xorChain(target, m_chain);
            memcpy(m_chain, cipher, size);
        } else if (mode == CFB) {
            uint8_t stream[kMaxBlockSize];
            // CFB encrypts the chain in both directions; XOR with the same stream gives the text
            // back.
            encryptBlock(m_chain, stream);
            for (size_t i = 0; i < size; ++i)
                target[i] = uint8_t(stream[i] ^ cipher[i]);
            memcpy(m_chain, cipher, size);
        } else {
            decryptBlock(cipher, target);
        }
    }
    return true;
}
