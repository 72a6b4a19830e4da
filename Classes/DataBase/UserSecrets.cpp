/*
 * Turns a text into sealed bytes and back. Sealing reads or makes the two keys, encrypts the
 * padded text under the first and appends a check made under the second; opening recomputes that
 * check before it decrypts anything. Both sides share one layout: format byte, 16-byte chaining
 * block, cipher blocks, 16-byte check. Only sealing may create the key file. No keys are kept
 * between calls, so each use reads the file again.
 */
#include "Classes/DataBase/UserSecrets.h"

#include "Classes/Common/AES.h"
#include "Classes/Common/Base64.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"
#include "os/FileIO.h"
#include "os/MachineIdentity.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kKeyFileSize = 2 * kBlock; // cipher key, then check key
// Opening refuses any other first byte, so a changed layout needs a new number here.
constexpr uint8_t kFormat = 1;
// format byte, chaining block, at least one cipher block, check
constexpr size_t kSmallestSealed = 1 + kBlock + kBlock + kBlock;
constexpr const char* kKeyFileName = "credential.key";

using Block = std::array<uint8_t, kBlock>;

struct Keys {
    uint8_t cipher[kBlock];
    uint8_t check[kBlock];
};

bool readKeys(Keys& keys)
{
    // A file that cannot be opened yields no bytes, so a missing file and one of the wrong length
    // both fail the size test, with keys left untouched.
    std::ifstream file(UserSecrets::keyFilePath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() != kKeyFileSize)
        return false;
    std::memcpy(keys.cipher, bytes.data(), kBlock);
    std::memcpy(keys.check, bytes.data() + kBlock, kBlock);
    return true;
}

// The keys of the file, or new ones written over a missing or damaged file.
bool readOrMakeKeys(Keys& keys)
{
    if (readKeys(keys))
        return true;
    uint8_t bytes[kKeyFileSize];
    if (!os::randomBytes(bytes, sizeof(bytes))) {
        APPLOG(applog::LOG_LEVEL_ERROR, "no random bytes for the credential key");
        return false;
    }
    // The file is written before the keys are handed out: a text sealed under keys that were never
    // stored could not be opened later.
    if (!os::writeFileAtomically(UserSecrets::keyFilePath(), bytes, sizeof(bytes), 0600)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "credential key cannot be written: %s", UserSecrets::keyFilePath().c_str());
        return false;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "made a new credential key");
    std::memcpy(keys.cipher, bytes, kBlock);
    std::memcpy(keys.check, bytes + kBlock, kBlock);
    return true;
}

// Doubling in GF(2^128) as the CMAC subkeys need it.
Block doubled(const Block& in)
{
    Block out;
    // Shifts the block left by one bit as one big-endian number, each byte taking the top bit of
    // the next: 01 80 becomes 03 00.
    for (size_t i = 0; i < kBlock; ++i)
        out[i] = uint8_t(in[i] << 1 | (i + 1 < kBlock ? in[i + 1] >> 7 : 0));
    // The bit that falls off the front comes back as 0x87 at the end: 80 followed by zeros becomes
    // zeros followed by 87.
    if (in[0] & 0x80)
        out[kBlock - 1] ^= 0x87;
    return out;
}

// AES-CMAC (RFC 4493) of the bytes.
Block cmac(const uint8_t* key, const uint8_t* bytes, size_t count)
{
    AES aes;
    aes.makeKey(key, nullptr, int(kBlock), int(kBlock));
    Block zero{};
    Block l;
    aes.encryptBlock(zero.data(), l.data());
    Block k1 = doubled(l);
    Block k2 = doubled(k1);

    // 20 bytes make 2 blocks with a tail of 4, padded and mixed with k2; 32 bytes make 2 blocks
    // with a tail of 16 and use k1. No bytes at all still make one padded block.
    size_t blocks = count == 0 ? 1 : (count + kBlock - 1) / kBlock;
    bool whole = count > 0 && count % kBlock == 0;
    Block x{};
    // Stops before the last block, which must take its subkey before it is encrypted.
    for (size_t b = 0; b + 1 < blocks; ++b) {
        for (size_t i = 0; i < kBlock; ++i)
            x[i] ^= bytes[b * kBlock + i];
        aes.encryptBlock(x.data(), x.data());
    }
    Block last{};
    size_t tail = count - (blocks - 1) * kBlock;
    std::memcpy(last.data(), bytes + (blocks - 1) * kBlock, tail);
    // A whole block has a tail of 16, where this write would land past the end.
    if (!whole)
        last[tail] = 0x80;
    const Block& subkey = whole ? k1 : k2;
    for (size_t i = 0; i < kBlock; ++i)
        x[i] ^= last[i] ^ subkey[i];
    aes.encryptBlock(x.data(), x.data());
    return x;
}

// The check of the sealed bytes. It covers the cipher key too (through its
// encryption of a zero block), so that a changed cipher key half never lets
// a sealed text open as other text.
Block sealCheck(const Keys& keys, const uint8_t* bytes, size_t count)
{
    AES aes;
    aes.makeKey(keys.cipher, nullptr, int(kBlock), int(kBlock));
    Block zero{};
    Block keyCheck;
    aes.encryptBlock(zero.data(), keyCheck.data());
    std::string covered(reinterpret_cast<const char*>(bytes), count);
    // The encrypted zero block joins only this copy and is not stored, so sealing and opening each
    // work it out from the cipher key.
    covered.append(reinterpret_cast<const char*>(keyCheck.data()), keyCheck.size());
    return cmac(keys.check, reinterpret_cast<const uint8_t*>(covered.data()), covered.size());
}

bool sameBytes(const uint8_t* a, const uint8_t* b, size_t count)
{
    // Gathers the differences over the full count without an early exit, so the running time does
    // not depend on where the blocks differ.
    uint8_t difference = 0;
    for (size_t i = 0; i < count; ++i)
        difference |= uint8_t(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

std::string UserSecrets::keyFilePath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + kKeyFileName;
}

bool UserSecrets::seal(const std::string& text, std::string& sealed)
{
    sealed.clear();
    // An empty text needs no key, so it neither reads nor creates the key file.
    if (text.empty())
        return true;
    Keys keys;
    uint8_t chain[kBlock];
    if (!readOrMakeKeys(keys) || !os::randomBytes(chain, sizeof(chain)))
        return false;

    // Adds 1 to 16 bytes that each hold their own count: 5 characters get 11 bytes of value 11,
    // and 16 characters get a further 16, so opening can always read the count from the last byte.
    size_t padding = kBlock - text.size() % kBlock;
    std::string plain = text + std::string(padding, char(padding));
    std::string out(1 + kBlock + plain.size(), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(&out[0]);
    bytes[0] = kFormat;
    std::memcpy(bytes + 1, chain, kBlock);
    AES aes;
    if (!aes.makeKey(keys.cipher, chain, int(kBlock), int(kBlock)) ||
        !aes.encrypt(reinterpret_cast<const uint8_t*>(plain.data()), bytes + 1 + kBlock, plain.size(), AES::CBC))
        return false;
    // Covers the format byte and chaining block as well as the cipher blocks. It must come before
    // the append, which may move the buffer that bytes points into.
    Block check = sealCheck(keys, bytes, out.size());
    out.append(reinterpret_cast<const char*>(check.data()), check.size());
    // Swapped in last, so every failure above leaves sealed empty.
    sealed.swap(out);
    return true;
}

bool UserSecrets::open(const std::string& sealed, std::string& text)
{
    text.clear();
    if (sealed.empty())
        return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(sealed.data());
    // Wraps around for fewer than 16 bytes, but the size test comes first in the condition below
    // and returns before body is used.
    size_t body = sealed.size() - kBlock;
    if (sealed.size() < kSmallestSealed || bytes[0] != kFormat || (body - 1) % kBlock != 0)
        return false;
    Keys keys;
    if (!readKeys(keys))
        return false;
    Block check = sealCheck(keys, bytes, body);
    if (!sameBytes(check.data(), bytes + body, kBlock))
        return false;

    // The smallest sealed text has 49 bytes: body is 33 and cipherSize 16, so plain has a last
    // byte to read.
    size_t cipherSize = body - 1 - kBlock;
    std::string plain(cipherSize, '\0');
    AES aes;
    if (!aes.makeKey(keys.cipher, bytes + 1, int(kBlock), int(kBlock)) ||
        !aes.decrypt(bytes + 1 + kBlock, reinterpret_cast<uint8_t*>(&plain[0]), cipherSize, AES::CBC))
        return false;
    auto padding = static_cast<uint8_t>(plain.back());
    if (padding == 0 || padding > kBlock)
        return false;
    plain.resize(plain.size() - padding);
    text.swap(plain);
    return true;
}

std::string UserSecrets::sealText(const std::string& text)
{
    std::string sealed;
    // The result can be ignored because a failure leaves sealed empty, which callers cannot tell
    // from an empty text.
    seal(text, sealed);
    return Base64Encode(reinterpret_cast<const uint8_t*>(sealed.data()), sealed.size());
}

bool UserSecrets::openText(const std::string& sealed, std::string& text)
{
    return open(Base64Decode(sealed), text);
}
