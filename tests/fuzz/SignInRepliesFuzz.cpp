// The replies of the sign-in service, scrambled as they travel, and of the
// user-data service, as their handlers read them. The first byte picks the
// reply, the rest is its body: 0 "login" (and "scan-code-login"),
// 1 "fast-register", 2 "register", then the user-data replies
// 3 "all-download" (a JSON document whose lists hold Base64 records),
// 4 "drawing-download", 5 "drawing-upload", 6 "setting-change",
// 7 "setting-upload", 8 "favorite-add", 9 "favorite-upload".
#include "FuzzHome.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SignInBody.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserDataPoster.h"
#include "engine/network/HttpResponse.h"
#include "netcore/MsgPacket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using SignInHandler = void (CHandleMsg::*)(CHandleMsg::HttpClient*, CHandleMsg::HttpResponse*);

// Answers every request at once with the same body.
class ReplyPoster : public UserDataPoster {
public:
    explicit ReplyPoster(std::string body) : m_body(std::move(body)) {}
    void post(const std::string&, const std::string&, const std::string&, const Reply& reply) override
    {
        reply(true, m_body);
    }

private:
    std::string m_body;
};

void signInReply(SignInHandler handler, const std::string& body)
{
    MsgPacket plain;
    plain.setBounded(false);
    plain.writeBytes(body.data(), uint32_t(body.size()));
    const std::string scrambled = SignInBody::scramble(plain, 20240613);
    auto* response = new engine::network::HttpResponse(nullptr, nullptr);
    response->setSucceed(true);
    response->setResponseData(std::vector<char>(scrambled.begin(), scrambled.end()));
    CHandleMsg* messages = CHandleMsg::getInstance();
    (messages->*handler)(nullptr, response);
    response->release();
    // A sign-in that names a gateway opens a link to it: it goes before it
    // connects.
    messages->reSetLoginData();
}

void userDataReply(uint8_t which, const std::string& body)
{
    ReplyPoster poster(body);
    UserDataNet net(&poster);
    switch (which) {
    case 3: net.requestAllDownload(); break;
    case 4: net.requestDrawingDownload("XAUUSD.GOODS", 1, 0); break;
    case 5: net.requestDrawingUpload("XAUUSD.GOODS", 1, 1, "drawing"); break;
    case 6: {
        // A change to send.
        SettingData* settings = SettingData::getInstance();
        settings->skin.set(settings->skin.get() == 0 ? 1 : 0);
        net.requestSettingChange(false);
        break;
    }
    case 7: net.requestSettingUpload(); break;
    case 8: net.requestFavoriteAdd(1, "XAUUSD.GOODS", std::string(4, '\0')); break;
    default: net.requestFavoriteUpload(1, std::string(4, '\0')); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Requests that a reply starts (a new sign-in after a visitor's
    // registration) fail at once: no configuration names the services.
    static const bool ready = [] {
        fuzzHome();
        return NetClient::init(1);
    }();
    if (!ready || size == 0)
        return 0;
    const uint8_t which = data[0] % 10;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (which) {
    case 0: signInReply(&CHandleMsg::HandleLoginCallBack, body); break;
    case 1: signInReply(&CHandleMsg::HandleFastRegisterCallBack, body); break;
    case 2: signInReply(&CHandleMsg::HandleRegisterCallBack, body); break;
    default: userDataReply(which, body); break;
    }
    return 0;
}
