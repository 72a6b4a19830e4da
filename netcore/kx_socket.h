#pragma once

#include "netcore/PacketSink.h"
#include "netcore/server_socket_base.h"

#include <atomic>
#include <cstdint>

class st_listen_server;

// One accepted link of the gateway side: it sends the link key first, checks
// the login digest, answers connection checks and queues every other body
// tagged with the link's id.
class kx_socket : public sockfw::tcp::server_socket_base {
public:
    explicit kx_socket(st_listen_server& server);

    uint64_t id() const { return m_id; }
    // Set once, before the link starts.
    void setId(uint64_t id) { m_id = id; }
    bool sendDirect(const MsgPacket& packet) { return sendPacket(packet, false); }
    bool isLoggedIn() const { return m_loginState != kLoginWaiting; }
    // Link time at which the link was accepted.
    int64_t acceptTime() const { return m_acceptTime; }

protected:
    enum : int { kNoLogin = 0, kLoginAccepted = 1, kLoginWaiting = 2 };

    void onConnected() override;
    void onMessage(uint8_t* body, uint32_t size) override;
    void afterClose() override;

    // The key of a new connection.
    virtual uint32_t newLinkKey();
    virtual void onCheckConnection();
    // A received body (at least 2 bytes, unscrambled) that is neither a login
    // nor a connection check.
    virtual void onData(const uint8_t* body, uint32_t size);

    st_listen_server& server() { return m_server; }

private:
    void checkLogin(const uint8_t* body, uint32_t size);

    st_listen_server& m_server;
    PacketSink m_sink;
    uint64_t m_id = 0;
    std::atomic<int> m_loginState;
    std::atomic<int64_t> m_acceptTime{0};
};
