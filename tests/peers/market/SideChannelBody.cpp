/*
 * Turns a side-channel body into its text and back with OpenSSL. Both directions go through one
 * cipher helper that works on raw bytes, while the Base64 step stays outside it: open strips line
 * ends, decodes and then decrypts, and seal encrypts and then encodes. No state is kept between
 * calls. A failure comes back as an empty string, so a caller cannot tell it from a body whose
 * text is empty.
 */
#include "peers/market/SideChannelBody.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace peers {

namespace {

constexpr size_t kKeyBytes = 16;

// Runs the whole text through AES-128-ECB with the cipher's own padding;
// false when the key is short or the cipher refuses (a wrong padding).
bool run(const std::string& in, const std::string& key, bool encrypt, std::string& out)
{
    // A longer key passes, but the cipher reads only its first 16 bytes.
    if (key.size() < kKeyBytes)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                             EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt) != 1)
        return false;
    // Encrypting adds up to one block: 16 bytes of text become 32, since whole blocks get a full
    // block of padding.
    std::vector<unsigned char> buffer(in.size() + 2 * kKeyBytes);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), buffer.data(), &written, reinterpret_cast<const unsigned char*>(in.data()),
                         int(in.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), buffer.data() + written, &last) != 1)
        return false;
    out.assign(reinterpret_cast<const char*>(buffer.data()), size_t(written + last));
    return true;
}

}  // namespace

std::string SideChannelBody::open(const std::string& body, const std::string& key)
{
    std::string text = body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty() || text.size() % 4 != 0)
        return "";
    // Four characters decode to three bytes, padding included: "QQ==" reports 3, and its two "="
    // lower that to 1.
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0)
        return "";
    // The decoder counts the bytes that the "=" padding stands for.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --length;
    std::string plain;
    if (!run(std::string(reinterpret_cast<const char*>(bytes.data()), size_t(length)), key, false, plain))
        return "";
    return plain;
}

std::string SideChannelBody::seal(const std::string& text, const std::string& key)
{
    std::string cipher;
    if (!run(text, key, true, cipher))
        return "";
    // 16 cipher bytes give 4 * (18 / 3) = 24 characters; the encoder's closing zero byte lands on
    // the string's own terminator.
    std::string encoded(4 * ((cipher.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                    reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size()));
    return encoded;
}

}  // namespace peers
