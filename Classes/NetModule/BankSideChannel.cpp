#include "Classes/NetModule/BankSideChannel.h"

#include "Classes/Common/AesText.h"
#include "Classes/Common/BuiltInKeys.h"
#include "Classes/DebugModule/ILogManager.h"

namespace {

// ECB: no chaining block.
constexpr int kEcb = 0;
// AES-128: the bank's key is exactly one block of characters.
constexpr size_t kKeyLength = 16;

// The configured key, or null (logged, without the key) when there is none
// fit for the bank: a longer one would be cut short without a word.
const std::string* channelKey(const char* refused)
{
    const std::string& key = BuiltInKeys::sideChannelKey();
    if (key.size() == kKeyLength)
        return &key;
    APPLOG(applog::LOG_LEVEL_ERROR, "bank side channel: %s, the setting \"%s\" %s", refused,
           BuiltInKeys::SideChannelKeySetting, key.empty() ? "is not configured" : "is not 16 characters");
    return nullptr;
}

}  // namespace

std::string BankSideChannel::seal(const std::string& documentText)
{
    const std::string* key = channelKey("nothing sealed");
    return key != nullptr ? EncryptionAES(documentText, *key, "", kEcb) : std::string();
}

std::string BankSideChannel::open(const std::string& body)
{
    const std::string* key = channelKey("nothing opened");
    return key != nullptr ? DecryptionAES(body, *key, "", kEcb) : std::string();
}

NetClient::HttpRequest* BankSideChannel::post(const std::string& url, const std::string& documentText,
                                              const NetClient::Callback& callback, int timeLimitSeconds)
{
    const std::string body = seal(documentText);
    if (body.empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "bank side channel: the request to %s could not be sealed", url.c_str());
        return nullptr;
    }
    return NetClient::sendPostWithHeaders(body.data(), body.size(), url, "", callback, {kContentType},
                                          timeLimitSeconds);
}
