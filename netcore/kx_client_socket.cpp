/*
 * A connection is carried from connect to close and turned into packets in the sink. With
 * scrambling on, the first body is the key; once it is there, or right after connecting without
 * scrambling, sending opens and an awaited login goes out. onMessage then takes a body as login
 * reply, check reply or data, depending on the login state and the command. Bodies are handed over
 * inside one batch that holds the sink's lock, so statuses raised there go through m_batch: the
 * sink's own pushStatus would lock the mutex a second time.
 */
#include "netcore/kx_client_socket.h"

#include "netcore/MD5.h"
#include "netcore/MsgPacket.h"
#include "netcore/unified_out.h"

#include <ctime>

namespace {
constexpr uint32_t kCheckReplyMs = 3000;
constexpr int64_t kCheckSpacingMs = 3000;
constexpr uint32_t kConnectReportMs = 5000;
}  // namespace

kx_client_socket::kx_client_socket(asio::io_context& io, const LinkSettings& settings)
    : client_socket_base(io, settings), m_address("127.0.0.1:5050")
{
}

void kx_client_socket::setServerAddress(const std::string& host, int port)
{
    // The port is cut to 16 bits: 70000 becomes 4464, in the address text as well as in the
    // endpoint.
    uint16_t tcpPort = uint16_t(port);
    m_address = host + ":" + std::to_string(tcpPort);
    setServerAddr(tcpPort, host);
}

void kx_client_socket::redirect(const std::string& host, int port)
{
    // Waits for a batch in progress, then drops later bodies. Statuses still pass, so the close of
    // the old connection is reported.
    m_sink.muteData(true);
    post([this, host, port] {
        setServerAddress(host, port);
        forceShutdown(true);
        // Closed (or closing): no body of the old connection is handed over
        // any more, so the next connection's data may pass.
        m_sink.muteData(false);
    });
}

bool kx_client_socket::startLink()
{
    client_socket_base::startLink();
    // A failed attempt leaves this timer alone, so it measures the time since the start, not since
    // the last attempt.
    setTimer(kConnectReportTimer, kConnectReportMs, [this](sockfw::timer::tid) {
        unified_out::warning_out("********* connect timeout.");
        pushStatus(eSocketEvent_on_timeout);
        return true;
    });
    return true;
}

void kx_client_socket::onConnected()
{
    unified_out::info_out("connecting success.");
    stopTimer(kConnectReportTimer);
    unified_out::debug_out("client socket[%s] on connect++++++++++++", m_address.c_str());
    pushStatus(eSocketEvent_on_connect);
    // A scrambled link can send once its key has arrived.
    if (m_scramble)
        return;
    openSending(std::string());
    if (m_loginState == kLoginWaiting)
        sendLogin();
}

void kx_client_socket::dispatchBodies(sockfw::recv_block& block)
{
    PacketSink::Batch batch(m_sink, block.bodies.size());
    // Points to a local, so it holds only while handBodies runs; onMessage and its helpers use it
    // without a null check.
    m_batch = &batch;
    handBodies(block, [this](uint8_t* body, uint32_t size) { onMessage(body, size); });
    m_batch = nullptr;
}

void kx_client_socket::onMessage(uint8_t* body, uint32_t size)
{
    if (m_scramble && receiveKey().empty()) {
        onLinkKey(body, size);
        return;
    }
    const KeyStream& key = receiveKey();
    if (m_loginState == kLoginWaiting) {
        key.apply(body, size);
        onLoginReply(body, size);
        return;
    }
    // A data message is unscrambled on its way into its packet; the command
    // is read through the key.
    if (size >= 2 && (body[0] ^ key.maskAt(0)) == kCheckCommand && (body[1] ^ key.maskAt(1)) == 0) {
        // With the key text 12 the masks are 0x31 and 0x32, so command 1 arrives as 0x30, 0x32.
        // Zeroing the time lets the next check go out at once and keeps onCheckTimeout from
        // disconnecting.
        m_lastCheck = 0;
        stopTimer(kCheckReplyTimer);
        unified_out::info_out("server reply check connection.");
        return;
    }
    if (size < 2) {
        unified_out::warning_out("dropped a message of %u byte.", size);
        return;
    }
    // False means that no queue is attached; a body dropped by muting or by a failed parse is not
    // logged here.
    if (!m_batch->pushData(body, size, m_tag, key))
        unified_out::debug_out("recv[%u]", size);
}

void kx_client_socket::onLinkKey(const uint8_t* body, uint32_t size)
{
    if (size < 4) {
        // Without a whole key nothing on this connection can be read.
        unified_out::error_out("[%u] link key message too short.", unsigned(m_tag));
        // Posted, not called: the batch around this call holds the sink's lock, which the status
        // pushed on closing needs.
        post([this] { forceShutdown(true); });
        return;
    }
    // The key is the decimal text of the number, low byte first: 0x39 0x30 0x00 0x00 is 12345 and
    // gives a five-character key.
    uint32_t key = uint32_t(body[0]) | uint32_t(body[1]) << 8 | uint32_t(body[2]) << 16 | uint32_t(body[3]) << 24;
    const std::string keyText = std::to_string(key);
    // Must come before sendLogin, which puts the receive key's text into the digest.
    setReceiveKey(keyText);
    openSending(keyText);
    unified_out::debug_out("get socket Key.");
    // In the dispatch: the status keeps its place among the messages.
    m_batch->pushStatus(m_tag, eSocketEvent_on_got_key);
    if (m_loginState == kLoginWaiting)
        sendLogin();
}

void kx_client_socket::onLoginReply(const uint8_t* body, uint32_t size)
{
    // While a login is awaited everything but the accepted reply is dropped.
    MsgPacket reply;
    if (!reply.parseCmd16(body, size))
        return;
    int16_t result = 0;
    reply.readInt16(result);
    if (reply.getCmd() != m_tag || result != settings().loginAcceptCode)
        return;
    m_loginState = kLoginAccepted;
    m_batch->pushStatus(m_tag, eSocketEvent_on_verified);
}

void kx_client_socket::sendLogin()
{
    uint32_t now = uint32_t(std::time(nullptr));
    // Time, salt and key are joined as text: 1000, ab and 7 give 1000ab7. The same reading of the
    // clock is sent along, as the digest depends on it.
    std::string digest = MD5::BuildMd5(std::to_string(now) + settings().loginSalt + receiveKey().key());
    MsgPacket login;
    login.resetCmd16(m_tag);
    login.writeUInt32(now);
    login.writeString(digest);
    sendDirect(login);
}

void kx_client_socket::checkConnection()
{
    post([this] { doCheckConnection(); });
}

void kx_client_socket::doCheckConnection()
{
    int64_t now = settings().nowMs();
    // Limits unanswered checks only, since a reply sets the time back to 0. Exactly 3000 ms is
    // still refused, 3001 passes.
    if (m_lastCheck != 0 && now - m_lastCheck <= kCheckSpacingMs) {
        unified_out::warning_out("call check connection interval must > %d", int(kCheckSpacingMs / 1000));
        return;
    }
    MsgPacket check;
    check.resetCmd16(kCheckCommand);
    sendDirect(check);
    m_lastCheck = now;
    unified_out::debug_out("check connection.");
    // A running timer is kept, so repeated checks cannot put off the time-out of the first.
    if (!isTimerRunning(kCheckReplyTimer))
        setTimer(kCheckReplyTimer, kCheckReplyMs, [this](sockfw::timer::tid) { return onCheckTimeout(); });
}

bool kx_client_socket::onCheckTimeout()
{
    unified_out::warning_out("check connection timeout.");
    // A zero here means that the reply came after all, and the link stays up.
    if (m_lastCheck != 0) {
        unified_out::error_out("check connection timeout call disconnect.");
        forceShutdown(true);
    }
    return true;
}

void kx_client_socket::onRecvError(const asio::error_code& error)
{
    unified_out::debug_out("client socket[%s] on recv error [%d]:%s", m_address.c_str(), error.value(),
                           error.message().c_str());
    client_socket_base::onRecvError(error);
}

void kx_client_socket::onUnpackError()
{
    unified_out::error_out("[%u] socket can not unpack msg.", unsigned(m_tag));
    forceShutdown(true);
}

void kx_client_socket::onClose()
{
    unified_out::warning_out("client socket[%s] on close------------", m_address.c_str());
    // An accepted login does not carry over to the next connection; a link without login stays as
    // it is.
    if (m_loginState != kNoLogin)
        m_loginState = kLoginWaiting;
    // No body is dispatched any more: the next connection brings its own key.
    setReceiveKey(std::string());
    pushStatus(eSocketEvent_on_close);
    client_socket_base::onClose();
}

void kx_client_socket::pushStatus(eSocketEvent status)
{
    // Takes the sink's lock for itself, so it must not be called while a batch is being dispatched
    // on the same thread.
    m_sink.pushStatus(m_tag, status, &m_address);
}
