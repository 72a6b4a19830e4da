/*
 * Takes an accepted link from key exchange to message delivery. onAccepted prepares the key and
 * the login state, and onConnected installs the key text for both directions before the first
 * read. Each received body then passes onMessage, which unscrambles it and picks login, connection
 * check or onData; while a login is awaited, every body goes to checkLogin. onData relies on the
 * batch that dispatchBodies keeps open around one block.
 */
#include "netcore/kx_socket.h"

#include "netcore/MD5.h"
#include "netcore/MsgPacket.h"
#include "netcore/Scramble.h"
#include "netcore/st_listen_server.h"
#include "netcore/unified_out.h"

#include <ctime>
#include <random>

namespace {
constexpr uint16_t kCheckCommand = 1;
constexpr int16_t kLoginRefused = 2;
}  // namespace

kx_socket::kx_socket(st_listen_server& server) : server_socket_base(server.context(), server.settings()), m_server(server)
{
    m_sink.attach(server.packetMgr());
}

uint32_t kx_socket::newLinkKey()
{
    // One generator per thread, so links accepted on several threads need no lock; the sum below
    // wraps modulo 2^32.
    thread_local std::mt19937 random{std::random_device{}()};
    return uint32_t(std::time(nullptr)) + uint32_t(random());
}

std::string kx_socket::onAccepted()
{
    m_acceptTime = settings().nowMs();
    m_loginState = m_server.needsLogin() ? kLoginWaiting : kNoLogin;
    m_keyText.clear();
    m_greeting.clear();
    if (m_server.scrambles()) {
        const uint32_t key = newLinkKey();
        // Key 258 gives the bytes 02 01 00 00 here and the text "258" below, which is what the two
        // key streams are given.
        m_greeting = {char(key & 0xFF), char(key >> 8 & 0xFF), char(key >> 16 & 0xFF), char(key >> 24)};
        m_keyText = std::to_string(key);
    }
    return m_greeting;
}

void kx_socket::onConnected()
{
    // The key goes out first and plain; everything after it is scrambled.
    setReceiveKey(m_keyText);
    openSending(m_keyText, m_greeting);
}

void kx_socket::dispatchBodies(sockfw::recv_block& block)
{
    PacketSink::Batch batch(m_sink, block.bodies.size());
    m_batch = &batch;
    server_socket_base::dispatchBodies(block);
    m_batch = nullptr;
}

void kx_socket::onMessage(uint8_t* body, uint32_t size)
{
    // Done in place and before the login test, because the login itself arrives scrambled too.
    receiveKey().apply(body, size);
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
    if (!m_batch->pushData(body, size, id(), KeyStream::plain()))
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
    std::string expected = MD5::BuildMd5(std::to_string(time) + settings().loginSalt + receiveKey().key());
    bool accepted = !login.readFailed() && digest == expected;
    MsgPacket reply;
    reply.resetCmd16(uint16_t(login.getCmd()));
    reply.writeInt16(accepted ? settings().loginAcceptCode : kLoginRefused);
    std::lock_guard<std::mutex> lock(m_loginMutex);
    sendDirect(reply);
    // A refused login leaves the state waiting, so the next body on this link is checked as a new
    // login.
    if (accepted)
        m_loginState = kLoginAccepted;
}

bool kx_socket::sendIfLoggedIn(const MsgPacket& packet)
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return isLoggedIn() && sendDirect(packet);
}

void kx_socket::afterClose() { m_server.onLinkClosed(*this); }

void kx_socket::resetLink()
{
    server_socket_base::resetLink();
    m_keyText.clear();
    m_greeting.clear();
    // isLoggedIn() is true for kNoLogin, so onAccepted has to set the waiting state again for the
    // next connection.
    m_loginState = kNoLogin;
    m_acceptTime = 0;
}
