#pragma once

#include "netcore/LinkSettings.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GatewayPeer;
class MsgPacket;

namespace peers {

class MarketService;
class WebPeer;

// The program's outside world for tests and the local run, on 127.0.0.1 only:
// the web services over HTTPS, signed by a test authority of its own, and the
// quote gateway speaking the application's messages over the network core's
// server half. What it answers is kept in its script (accounts, sessions,
// scripted answers and faults), which tests drive while it runs.
//
// Each service (MarketService) adds its web routes and gateway handlers; a
// new service is one more entry in the constructor's list.
class MarketPeer {
public:
    struct Options {
        // 0: chosen by the system.
        uint16_t webPort = 0;
        uint16_t quotePort = 0;
        LinkSettings linkSettings;
    };

    MarketPeer();
    explicit MarketPeer(const Options& options);
    ~MarketPeer();
    MarketPeer(const MarketPeer&) = delete;
    MarketPeer& operator=(const MarketPeer&) = delete;

    // Every server is listening.
    bool isRunning() const;

    MarketScript& script() { return m_script; }
    const MarketBoard& board() const { return m_board; }
    GatewayPeer& quoteGateway() { return *m_quote; }
    WebPeer& web() { return *m_web; }

    // "https://127.0.0.1:<port>" followed by the path.
    std::string webAddress(const std::string& path) const;
    // The sign-in service's address, to which the request names are appended.
    std::string loginUrl() const;
    uint16_t quotePort() const;
    // PEM file of the authority that signed the web servers' certificate.
    const std::string& caFile() const;

    // Sends a message to the quote link the account is logged in on; false
    // when it has none.
    bool sendToAccount(const std::string& account, const MsgPacket& message);

private:
    MarketScript m_script;
    MarketBoard m_board;
    std::unique_ptr<GatewayPeer> m_quote;
    std::vector<std::unique_ptr<MarketService>> m_services;
    std::unique_ptr<WebPeer> m_web;
};

}  // namespace peers
