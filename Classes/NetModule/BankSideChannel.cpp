#include "Classes/NetModule/BankSideChannel.h"

#include "Classes/Common/AesText.h"
#include "Classes/Common/BuiltInKeys.h"
#include "Classes/DebugModule/ILogManager.h"

namespace {

// ECB: no chaining block.
constexpr int kEcb = 0;

}  // namespace

std::string BankSideChannel::seal(const std::string& documentText)
{
    return EncryptionAES(documentText, BuiltInKeys::sideChannelKey(), "", kEcb);
}

std::string BankSideChannel::open(const std::string& body)
{
    return DecryptionAES(body, BuiltInKeys::sideChannelKey(), "", kEcb);
}

NetClient::HttpRequest* BankSideChannel::post(const std::string& url, const std::string& documentText,
                                              const NetClient::Callback& callback)
{
    const std::string body = seal(documentText);
    if (body.empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "bank side channel: the request to %s could not be sealed", url.c_str());
        return nullptr;
    }
    return NetClient::sendPostWithHeaders(body.data(), body.size(), url, "", callback, {kContentType});
}
