#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>

class MsgPacket;

namespace peers {

class MarketScript;

// The session messages of the quote gateway: the gateway login (21100),
// accepted with 1 when it carries the token of an open session (else 401,
// or the script's result), and the client's answer to a take-over (21105).
// When an account logs in on a second link, the first link is told that its
// session was taken over (21105). Records each message, without its opcode,
// as service "quote/<opcode>".
class QuoteSessionService : public MarketService {
public:
    static constexpr uint16_t kGatewayLogin = 21100;
    static constexpr uint16_t kLanding = 21105;
    static constexpr uint16_t kRefusedSession = 401;

    explicit QuoteSessionService(MarketScript& script);

    void addQuoteHandlers(GatewayPeer& gateway) override;

private:
    void gatewayLogin(GatewayPeer& gateway, uint64_t link, MsgPacket& request);

    MarketScript& m_script;
};

// Records a gateway message, without its opcode, for the script's readers.
// Handlers record before they reply: a client that has the reply must find
// its request on record.
void recordGatewayMessage(MarketScript& script, uint64_t link, const MsgPacket& message);

}  // namespace peers
