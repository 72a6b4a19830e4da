#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>
#include <string>

class MsgPacket;

namespace peers {

class MarketScript;
struct MarketAccount;
struct ScriptedAnswer;

// The sign-in web service: POST "/account/" followed by "login",
// "fast-register", "scan-code-login" or "register". Bodies and replies are
// scrambled (ScrambledBody) and hold little-endian fields; a successful
// sign-in opens a session and names the quote gateway (and the trade gateway
// when the script has one). Records each request, unscrambled, as service
// "account/<suffix>".
class SignInService : public MarketService {
public:
    static constexpr const char* kPath = "/account/";

    SignInService(MarketScript& script, uint16_t quotePort);

    void addRoutes(httplib::Server& server) override;

private:
    // The unscrambled reply body to a request body; an empty text with
    // `status` set for HTTP errors.
    using Handler = std::string (SignInService::*)(MsgPacket& request, int& status);

    void route(httplib::Server& server, const std::string& suffix, Handler handler);
    std::string answerScripted(const std::string& suffix, const ScriptedAnswer& answer);

    std::string login(MsgPacket& request, int& status);
    std::string fastRegister(MsgPacket& request, int& status);
    std::string scanCodeLogin(MsgPacket& request, int& status);
    std::string registerPhone(MsgPacket& request, int& status);

    // Result 1 or 16 with the session values of the account; without the
    // gateway address the message follows.
    std::string signedIn(uint16_t result, const MarketAccount& account, bool withGateway,
                         const std::string& message);

    MarketScript& m_script;
    uint16_t m_quotePort;
};

}  // namespace peers
