#include "peers/market/QuoteSessionService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketScript.h"

#include <string>

namespace peers {

void recordGatewayMessage(MarketScript& script, uint64_t link, const MsgPacket& message)
{
    std::string body;
    if (message.length() > 2)
        body.assign(reinterpret_cast<const char*>(message.data()) + 2, message.length() - 2);
    script.record(PeerRequest{"quote/" + std::to_string(message.getCmd()), body, link});
}

QuoteSessionService::QuoteSessionService(MarketScript& script) : m_script(script) {}

void QuoteSessionService::addQuoteHandlers(GatewayPeer& gateway)
{
    gateway.onCommand(kGatewayLogin, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        gatewayLogin(peer, link, request);
    });
    gateway.onCommand(kLanding, [this](GatewayPeer&, uint64_t link, MsgPacket& request) {
        recordGatewayMessage(m_script, link, request);
    });
}

// token; uint8 0; ""; device name; uint32 build; uint32 random; uint64
// settings version.
void QuoteSessionService::gatewayLogin(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    std::string token;
    uint8_t zero = 0;
    std::string empty;
    std::string device;
    uint32_t build = 0;
    uint32_t random = 0;
    uint64_t settingsVersion = 0;
    request.readString(token).readUInt8(zero).readString(empty).readString(device);
    request.readUInt32(build).readUInt32(random).readUInt64(settingsVersion);
    std::optional<std::string> account = request.readFailed() ? std::nullopt : m_script.sessionAccount(token);
    uint16_t result = account ? 1 : kRefusedSession;
    if (std::optional<uint16_t> scripted = m_script.takeResult(kGatewayLogin))
        result = *scripted;
    const bool accepted = result == 1 || result == 15;
    uint64_t previous = accepted && account ? m_script.bindLink(*account, link) : 0;
    // Recorded after the script's own effects, so that a test that waits for
    // the record sees them, and before the reply, so that a client that has
    // the reply finds its request on record.
    recordGatewayMessage(m_script, link, request);
    MsgPacket reply;
    reply.resetCmd16(kGatewayLogin);
    reply.writeUInt16(result);
    gateway.send(link, reply);
    if (previous != 0) {
        MsgPacket takenOver;
        takenOver.resetCmd16(kLanding);
        gateway.send(previous, takenOver);
    }
    if (accepted && account)
        m_script.notifyLogin(*account);
}

}  // namespace peers
