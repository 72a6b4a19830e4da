#pragma once

#include "netcore/PacketSink.h"
#include "netcore/server_socket_base.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class st_listen_server;

// One accepted link of the gateway side: it sends the link key first, checks
// the login digest, answers connection checks and queues every other body
// tagged with the link's id.
class kx_socket : public sockfw::tcp::server_socket_base {
public:
    explicit kx_socket(st_listen_server& server);

    // Scrambled with the link's key and queued; sendDirect drops the message
    // while the send queue is full, sendBlocking waits. Any thread.
    bool sendDirect(const MsgPacket& packet) { return sendPacket(packet, false); }
    bool sendBlocking(const MsgPacket& packet) { return sendPacket(packet, true); }
    bool isLoggedIn() const { return m_loginState != kLoginWaiting; }
    // sendDirect unless the link still waits for its login. A login accepted
    // meanwhile has its reply out first: the client drops what comes before.
    bool sendIfLoggedIn(const MsgPacket& packet);
    // Link time at which the link was accepted.
    int64_t acceptTime() const { return m_acceptTime; }

    // A connection was accepted for this (unstarted) link: stamps the accept
    // time, sets the login state and makes the link key. Returns the key
    // message (its 4 little-endian bytes, unscrambled) that goes out first;
    // empty when the server does not scramble.
    std::string onAccepted();

    void resetLink() override;

protected:
    enum : int { kNoLogin = 0, kLoginAccepted = 1, kLoginWaiting = 2 };

    void onConnected() override;
    void dispatchBodies(sockfw::recv_block& block) override;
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
    // While bodies are dispatched: the batch their messages go out in.
    PacketSink::Batch* m_batch = nullptr;
    std::string m_keyText;
    std::string m_greeting;
    std::atomic<int> m_loginState{kNoLogin};
    // Held while the login reply goes out and the login state changes, so
    // that a message to logged-in links neither misses a link whose client
    // already has its reply nor overtakes that reply.
    std::mutex m_loginMutex;
    std::atomic<int64_t> m_acceptTime{0};
};
