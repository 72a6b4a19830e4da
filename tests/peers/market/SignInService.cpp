/*
 * Answers the account requests over HTTP, with MarketScript holding the accounts, sessions and
 * scripted answers. One shared route wrapper unscrambles and records the request, then either
 * builds a scripted answer or hands the packet to the handler of that path. The handlers read
 * their fields in wire order, ask the script, and return reply bytes that the wrapper scrambles
 * under a fresh seed. Successful sign-ins, scripted or not, meet in signedIn, which opens the
 * session and lays out its values.
 */
#include "peers/market/SignInService.h"

#include "netcore/MsgPacket.h"
#include "peers/market/BinaryFault.h"
#include "peers/market/MarketScript.h"
#include "peers/market/ScrambledBody.h"

#include <httplib.h>

#include <random>

namespace peers {

namespace {

// Copies by length, so zero bytes inside the binary fields survive.
std::string bytesOf(const MsgPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.data()), packet.length());
}

// A reply of a result and one text.
std::string resultWithText(uint16_t result, const std::string& text)
{
    MsgPacket reply;
    reply.writeUInt16(result);
    reply.writeString(text);
    return bytesOf(reply);
}

// The message goes into the JSON as it is, so it must hold no quotes, backslashes or control
// characters.
std::string jsonMessage(int status, const std::string& message)
{
    return "{\"message\": \"" + message + "\", \"status\": " + std::to_string(status) + "}";
}

// The generator is shared by all calls and the server may run handlers on several threads, hence
// the lock. Both ends of the range can come up, 0 and 999998.
int32_t newSeed()
{
    static std::mutex mutex;
    static std::mt19937 random{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    return int32_t(std::uniform_int_distribution<int32_t>(0, 999998)(random));
}

}  // namespace

SignInService::SignInService(MarketScript& script, uint16_t quotePort) : m_script(script), m_quotePort(quotePort) {}

void SignInService::addRoutes(httplib::Server& server)
{
    route(server, "login", &SignInService::login);
    route(server, "fast-register", &SignInService::fastRegister);
    route(server, "scan-code-login", &SignInService::scanCodeLogin);
    route(server, "register", &SignInService::registerPhone);
}

void SignInService::route(httplib::Server& server, const std::string& suffix, Handler handler)
{
    // The lambda keeps `this`, so the service must outlive the server's use of its routes. The
    // suffix and the member pointer are captured by value because the arguments are gone once
    // addRoutes returns.
    server.Post(kPath + suffix, [this, suffix, handler](const httplib::Request& request, httplib::Response& response) {
        const std::string service = "account/" + suffix;
        const std::string body = unscrambleBody(request.body);
        // Recorded before an answer is chosen, so requests that end in a fault or in status 400
        // are on record too.
        m_script.record(PeerRequest{service, body, 0});
        std::string reply;
        int status = 200;
        // A scripted answer takes the place of the handler: the request's fields are not parsed,
        // and no account is checked or registered from them.
        if (std::optional<ScriptedAnswer> answer = m_script.takeAnswer(service)) {
            if (answer->fault != ScriptedAnswer::None) {
                // The explicit length 3 keeps the zero byte, which would otherwise end the text;
                // with the filler the garbage is 43 bytes long.
                answerBinaryFault(*answer, response, std::string("\xff\x00\x13", 3) + std::string(40, '\x7f'));
                return;
            }
            reply = answerScripted(suffix, *answer);
        } else {
            MsgPacket packet;
            if (!body.empty())
                packet.loadBytes(body.data(), uint32_t(body.size()));
            reply = (this->*handler)(packet, status);
        }
        // Only a 200 reply carries a scrambled body; a handler that sets another status has its
        // returned text dropped.
        response.status = status;
        if (status == 200)
            response.set_content(scrambleBody(reply, newSeed()), "application/octet-stream");
    });
}

// Picks the reply layout by path and result, since the fields after the result differ. For
// example, result 2 on "login" is followed by account and message, while on "register" only the
// message follows. Pairs that match no branch get the plain result and message.
std::string SignInService::answerScripted(const std::string& suffix, const ScriptedAnswer& answer)
{
    const bool accepted = answer.result == 1 || answer.result == 16 || answer.result == 200;
    if ((suffix == "login" || suffix == "scan-code-login") && accepted) {
        // An account the script does not know is replaced by a default one that carries only the
        // name, so a scripted sign-in also works for a name that was not registered.
        std::optional<MarketAccount> account = m_script.findAccount(answer.account);
        MarketAccount fallback;
        fallback.name = answer.account;
        return signedIn(answer.result, account ? *account : fallback, !answer.withoutGateway, answer.message);
    }
    // These two results name the account ahead of the text, the same layout login uses for an
    // unknown visitor.
    if ((suffix == "login" || suffix == "scan-code-login") && (answer.result == 2 || answer.result == 7)) {
        MsgPacket reply;
        reply.writeUInt16(answer.result);
        reply.writeString(answer.account);
        reply.writeString(answer.message);
        return bytesOf(reply);
    }
    if (suffix == "fast-register" && accepted) {
        MsgPacket reply;
        reply.writeUInt16(answer.result);
        reply.writeString(answer.account);
        reply.writeString(answer.password);
        reply.writeString("");
        return bytesOf(reply);
    }
    return resultWithText(answer.result, answer.message);
}

// Each call opens a new session for the account, so call it only once the sign-in is decided. The
// order of the writes is the wire layout. With the gateway withheld, its address is empty, its
// port is 0 and the message is added as one more field at the end; otherwise the message is not
// sent.
std::string SignInService::signedIn(uint16_t result, const MarketAccount& account, bool withGateway,
                                    const std::string& message)
{
    std::string tradeToken;
    const std::string token = m_script.openSession(account.name, tradeToken);
    MsgPacket reply;
    reply.writeUInt16(result);
    reply.writeUInt32(account.guestNumber);
    reply.writeUInt32(account.userId);
    reply.writeString(token);
    reply.writeString(withGateway ? "127.0.0.1" : "");
    reply.writeUInt16(withGateway ? m_quotePort : 0);
    reply.writeString(tradeToken);
    reply.writeString(m_script.tradeHost());
    reply.writeUInt16(m_script.tradePort());
    reply.writeUInt8(account.visitor ? 1 : 0);
    // Derived from the session token, so it has to be written after the session is opened.
    reply.writeString(MarketScript::userCenterToken(token));
    reply.writeString(account.avatar);
    reply.writeString(account.profileText);
    if (!withGateway)
        reply.writeString(message);
    return bytesOf(reply);
}

// uint8 0; account; password digest; platform; device; version; uint8
// visitor; uint8 1.
std::string SignInService::login(MsgPacket& request, int& status)
{
    uint8_t flag = 0;
    uint8_t visitor = 0;
    uint8_t last = 0;
    std::string name;
    std::string digest;
    std::string platform;
    std::string device;
    std::string version;
    request.readUInt8(flag).readString(name).readString(digest).readString(platform).readString(device);
    request.readString(version).readUInt8(visitor).readUInt8(last);
    // The reads are chained without checks, and this one test covers them all; nothing read may be
    // used before it.
    if (request.readFailed() || name.empty()) {
        status = 400;
        return std::string();
    }
    std::optional<MarketAccount> account = m_script.findAccount(name);
    if (!account && visitor != 0) {
        // A visitor account the service no longer knows: the client
        // registers a new one.
        MsgPacket reply;
        reply.writeUInt16(2);
        reply.writeString(name);
        reply.writeString("");
        return bytesOf(reply);
    }
    // An unknown member and a wrong digest give the same result 4; an unknown visitor has already
    // left with result 2.
    if (!account || account->passwordDigest != digest)
        return resultWithText(4, "");
    return signedIn(1, *account, true, "");
}

// uint8 1; platform; device.
std::string SignInService::fastRegister(MsgPacket& request, int& status)
{
    uint8_t flag = 0;
    std::string platform;
    std::string device;
    request.readUInt8(flag).readString(platform).readString(device);
    if (request.readFailed()) {
        status = 400;
        return std::string();
    }
    // Tested before registering, so a refused request leaves no account behind.
    if (!m_script.isRegistrationOpen())
        return resultWithText(192, "");
    // Filled by registerVisitor and sent back with the account name, so that the client can sign
    // in with the pair later.
    std::string password;
    MarketAccount account = m_script.registerVisitor(password);
    MsgPacket reply;
    reply.writeUInt16(1);
    reply.writeString(account.name);
    reply.writeString(password);
    reply.writeString(account.profileText);
    return bytesOf(reply);
}

// QR session id; platform; version; device; uint8 0.
std::string SignInService::scanCodeLogin(MsgPacket& request, int& status)
{
    std::string sid;
    std::string platform;
    std::string version;
    std::string device;
    uint8_t last = 0;
    request.readString(sid).readString(platform).readString(version).readString(device).readUInt8(last);
    if (request.readFailed()) {
        status = 400;
        return std::string();
    }
    // Result 8 covers both a session id without an approval and an approval that names an account
    // the script cannot find.
    std::optional<std::string> name = m_script.takeQrApproval(sid);
    std::optional<MarketAccount> account = name ? m_script.findAccount(*name) : std::nullopt;
    if (!account)
        return resultWithText(8, jsonMessage(8, "The code has not been scanned"));
    return signedIn(1, *account, true, "");
}

// uint8 0; phone; password digest; nickname; verification code; platform;
// device.
std::string SignInService::registerPhone(MsgPacket& request, int& status)
{
    uint8_t flag = 0;
    std::string phone;
    std::string digest;
    std::string nickname;
    std::string code;
    std::string platform;
    std::string device;
    request.readUInt8(flag).readString(phone).readString(digest).readString(nickname).readString(code);
    request.readString(platform).readString(device);
    // Empty phone or digest counts as a malformed request here and gives status 400, not a result
    // code.
    if (request.readFailed() || phone.empty() || digest.empty()) {
        status = 400;
        return std::string();
    }
    // The order of the checks decides which result a request gets when several apply: closed
    // registration (192), wrong code (9), then a phone already in use (11). The account is created
    // only after all three pass.
    if (!m_script.isRegistrationOpen())
        return resultWithText(192, "");
    if (code != m_script.verificationCode())
        return resultWithText(9, jsonMessage(9, "Wrong verification code"));
    if (m_script.findAccount(phone))
        return resultWithText(11, jsonMessage(11, "The phone number is already registered"));
    MarketAccount account = m_script.registerMember(phone, digest);
    return resultWithText(1, "{\"data\": {\"mobile_masked\": \"" + account.profileText + "\"}}");
}

}  // namespace peers
