#pragma once

#include "netcore/PacketSink.h"
#include "netcore/client_socket_base.h"

#include <atomic>
#include <cstdint>
#include <string>

// Statuses that a link queues as messages whose command is its socket tag.
enum eSocketEvent : uint16_t {
    eSocketEvent_on_connect = 1,
    eSocketEvent_on_got_key = 2,
    eSocketEvent_on_verified = 3,
    eSocketEvent_on_close = 4,
    eSocketEvent_on_timeout = 5,
};

// One link from a client program to a gateway: the link key that the gateway
// sends first, scrambling with it, the optional login digest, the connection
// check, connect time-out reports, and every received body and status change
// as a message in the connection's packet queue.
class kx_client_socket : public sockfw::tcp::client_socket_base {
public:
    static constexpr uint16_t kDefaultTag = 60000;
    static constexpr uint16_t kCheckCommand = 1;

    kx_client_socket(asio::io_context& io, const LinkSettings& settings);

    // Strand only, or while the link's pump is stopped.
    void setServerAddress(const std::string& host, int port);

    // Any thread.
    bool sendDirect(const MsgPacket& packet) { return sendPacket(packet, false); }
    bool sendBlocking(const MsgPacket& packet) { return sendPacket(packet, true); }
    void checkConnection();
    // Points the link at a new address and reconnects there; nothing that the
    // old connection received reaches the queue once this returns.
    void redirect(const std::string& host, int port);
    // Once this returns, nothing more reaches the old queue.
    void setPacketMgr(PacketMgrBase<MsgPacket>* manager) { m_sink.attach(manager); }
    void setTag(uint16_t tag) { m_tag = tag; }
    uint16_t tag() const { return m_tag; }
    void setScramble(bool scramble) { m_scramble = scramble; }
    void setLoginRequired(bool required) { m_loginState = required ? kLoginWaiting : kNoLogin; }

protected:
    enum : sockfw::timer::tid {
        kCheckReplyTimer = 25,
        kConnectReportTimer = 26,
    };
    enum : int { kNoLogin = 0, kLoginAccepted = 1, kLoginWaiting = 2 };

    bool startLink() override;
    void onConnected() override;
    void dispatchBodies(sockfw::recv_block& block) override;
    void onMessage(uint8_t* body, uint32_t size) final;
    void onRecvError(const asio::error_code& error) override;
    void onUnpackError() override;
    void onClose() override;

private:
    void onLinkKey(const uint8_t* body, uint32_t size);
    void onLoginReply(const uint8_t* body, uint32_t size);
    void sendLogin();
    void doCheckConnection();
    bool onCheckTimeout();
    // A status with the link's address, from the I/O strand.
    void pushStatus(eSocketEvent status);

    PacketSink m_sink;
    // While bodies are dispatched: the batch their messages and statuses go
    // out in, in order. Dispatch strand only.
    PacketSink::Batch* m_batch = nullptr;
    std::string m_address;
    std::atomic<uint16_t> m_tag{kDefaultTag};
    std::atomic<bool> m_scramble{false};
    std::atomic<int> m_loginState{kNoLogin};
    // Link time of the last unanswered connection check, 0 when none.
    std::atomic<int64_t> m_lastCheck{0};
};
