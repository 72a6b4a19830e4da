#include "Classes/Common/AesText.h"

#include "Classes/Common/AES.h"
#include "Classes/Common/Base64.h"
#include "Classes/DebugModule/ILogManager.h"

#include <cstdint>
#include <vector>

namespace {

constexpr size_t kBlock = 16;

bool makeTextKey(AES& aes, const std::string& key, const std::string& iv, int mode)
{
    bool chained = mode == AES::CBC || mode == AES::CFB;
    if (key.size() < kBlock || (chained && iv.size() < kBlock))
        return false;
    const uint8_t* chain = chained ? reinterpret_cast<const uint8_t*>(iv.data()) : nullptr;
    return aes.makeKey(reinterpret_cast<const uint8_t*>(key.data()), chain, int(kBlock), int(kBlock));
}

// The line names the cipher helpers' source file and the decryption.
std::string failure()
{
    applog::logFormat(applog::LOG_LEVEL_ERROR, "Classes/GlobalMacro", "DecryptionAES", __LINE__, "AES ERROR");
    return std::string();
}

}  // namespace

std::string EncryptionAES(const std::string& text, const std::string& key, const std::string& iv, int mode)
{
    AES aes;
    if (!makeTextKey(aes, key, iv, mode))
        return failure();
    size_t padding = kBlock - text.size() % kBlock;
    std::vector<uint8_t> buffer(text.begin(), text.end());
    buffer.insert(buffer.end(), padding, uint8_t(padding));
    aes.encrypt(buffer.data(), buffer.data(), buffer.size(), mode);
    return Base64Encode(buffer.data(), buffer.size());
}

std::string DecryptionAES(const std::string& text, const std::string& key, const std::string& iv, int mode)
{
    std::string bytes = Base64Decode(text);
    if (bytes.empty())
        return std::string();
    AES aes;
    if (bytes.size() % kBlock != 0 || !makeTextKey(aes, key, iv, mode))
        return failure();
    uint8_t* data = reinterpret_cast<uint8_t*>(&bytes[0]);
    aes.decrypt(data, data, bytes.size(), mode);
    const size_t padding = data[bytes.size() - 1];
    // A last byte that is no padding length: a peer that fills its last block
    // with zeros (or not at all); the text ends at its first zero byte.
    if (padding < 1 || padding > kBlock)
        return std::string(bytes.c_str());
    for (size_t i = bytes.size() - padding; i < bytes.size(); ++i) {
        if (data[i] != padding)
            return failure();
    }
    bytes.resize(bytes.size() - padding);
    return bytes;
}
