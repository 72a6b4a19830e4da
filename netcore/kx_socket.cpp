#include "netcore/kx_socket.h"

#include "netcore/MD5.h"
#include "netcore/MsgPacket.h"
#include "netcore/st_listen_server.h"
#include "netcore/unified_out.h"

#include <ctime>
#include <random>

namespace {
constexpr uint16_t kCheckCommand = 1;
constexpr int16_t kLoginRefused = 2;
}  // namespace

kx_socket::kx_socket(st_listen_server& server)
    : server_socket_base(server.context(), server.settings()),
      m_server(server),
      m_loginState(server.needsLogin() ? kLoginWaiting : kNoLogin)
{
    m_sink.attach(server.packetMgr());
}

uint32_t kx_socket::newLinkKey()
{
    thread_local std::mt19937 random{std::random_device{}()};
    return uint32_t(std::time(nullptr)) + uint32_t(random());
}

void kx_socket::onConnected()
{
    m_acceptTime = settings().nowMs();
    if (!m_server.scrambles()) {
        openSending(std::string());
        return;
    }
    // The key goes out first and plain: the body is its 4 little-endian bytes.
    uint32_t key = newLinkKey();
    const char bytes[4] = {char(key & 0xFF), char(key >> 8 & 0xFF), char(key >> 16 & 0xFF), char(key >> 24)};
    openSending(std::to_string(key), std::string(bytes, sizeof bytes));
}

void kx_socket::onMessage(uint8_t* body, uint32_t size)
{
    if (!linkKey().empty())
        xorBuffer(body, size, linkKey());
    if (m_loginState == kLoginWaiting) {
        checkLogin(body, size);
        return;
    }
    if (size >= 2 && body[0] == kCheckCommand && body[1] == 0) {
        onCheckConnection();
        return;
    }
    if (size < 2) {
        unified_out::warning_out("dropped a message of %u byte.", size);
        return;
    }
    onData(body, size);
}

void kx_socket::onCheckConnection()
{
    MsgPacket reply;
    reply.resetCmd16(kCheckCommand);
    sendDirect(reply);
    unified_out::debug_out("reply client check connection.");
}

void kx_socket::onData(const uint8_t* body, uint32_t size)
{
    if (!m_sink.pushData(body, size, m_id))
        unified_out::debug_out("recv[%u]", size);
}

void kx_socket::checkLogin(const uint8_t* body, uint32_t size)
{
    MsgPacket login;
    if (!login.parseCmd16(body, size))
        return;
    uint32_t time = 0;
    std::string digest;
    login.readUInt32(time).readString(digest);
    std::string expected = MD5::BuildMd5(std::to_string(time) + settings().loginSalt + linkKey());
    bool accepted = !login.readFailed() && digest == expected;
    MsgPacket reply;
    reply.resetCmd16(uint16_t(login.getCmd()));
    reply.writeInt16(accepted ? settings().loginAcceptCode : kLoginRefused);
    sendDirect(reply);
    if (accepted)
        m_loginState = kLoginAccepted;
}

void kx_socket::afterClose() { m_server.removeLink(m_id); }
