#pragma once

namespace httplib {
class Server;
}

class GatewayPeer;

namespace peers {

// One service of the market peer: web routes, gateway messages or both. The
// peer asks every service for its routes before its web servers listen, and
// for its handlers of each gateway (quote, trade) once the gateways listen; a service answers on the
// peer's worker threads and keeps its state in the MarketScript.
class MarketService {
public:
    virtual ~MarketService() = default;
    virtual void addRoutes(httplib::Server&) {}
    virtual void addQuoteHandlers(GatewayPeer&) {}
    virtual void addTradeHandlers(GatewayPeer&) {}
    // Ends the service's own threads; the peer calls it before its gateways
    // go, since those threads send through them.
    virtual void stop() {}
};

}  // namespace peers
