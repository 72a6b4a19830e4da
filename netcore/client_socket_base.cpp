/*
 * A start arms a timer, the timer connects, and the result begins the transfer, arms another
 * attempt or closes the link. The reconnect flag ties these steps together: a failed connect and
 * afterClose read it to decide whether to go on, while stopLink and finalizeLink clear it so that
 * the close is not followed by a new start.
 */
#include "netcore/client_socket_base.h"

#include "netcore/unified_out.h"

namespace sockfw::tcp {

namespace {
constexpr uint32_t kFirstConnectDelayMs = 50;
}

client_socket_base::client_socket_base(asio::io_context& io, const LinkSettings& settings)
    : socket_base(io, settings), m_server(asio::ip::make_address_v4("127.0.0.1"), 5050)
{
}

bool client_socket_base::setServerAddr(uint16_t port, const std::string& ip)
{
    if (ip.empty()) {
        m_server = asio::ip::tcp::endpoint(asio::ip::address_v4::any(), port);
        return true;
    }
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(ip, error);
    if (error) {
        unified_out::error_out("invalid IP address %s.", ip.c_str());
        return false;
    }
    m_server = asio::ip::tcp::endpoint(address, port);
    return true;
}

void client_socket_base::forceShutdown(bool reconnect)
{
    m_reconnect = reconnect;
    // Only a broken link that is not started is started directly; otherwise afterClose does it
    // once the close is through.
    if (reconnect && status() == link_status::broken && !m_started)
        start();
    else
        socket_base::forceShutdown();
}

void client_socket_base::stopLink()
{
    // Cleared on the caller's thread already, so that a close finishing before the posted call
    // runs does not start the link again. The posted call clears it once more, in case a shutdown
    // queued earlier set it.
    m_reconnect = false;
    post([this] { forceShutdown(false); });
}

void client_socket_base::finalizeLink()
{
    m_reconnect = false;
    if (status() == link_status::broken)
        post([this] { forceShutdown(false); });
    else
        gracefulShutdown(true);
}

void client_socket_base::resetLink()
{
    socket_base::resetLink();
    m_reconnect = true;
}

bool client_socket_base::startLink()
{
    setTimer(kConnectTimer, kFirstConnectDelayMs, [this](timer::tid) {
        connect();
        return false;
    });
    return true;
}

void client_socket_base::connect()
{
    lowestLayer().async_connect(m_server, tracked([this](const asio::error_code& error) { onConnectResult(error); }));
}

void client_socket_base::onConnectResult(const asio::error_code& error)
{
    // Closed while connecting: the close takes it from here.
    if (!m_started)
        return;
    if (!error) {
        beginTransfer();
        return;
    }
    if (m_reconnect) {
        // A socket whose connect failed is not reused.
        asio::error_code ignored;
        lowestLayer().close(ignored);
        int delay = reconnectDelay();
        if (delay >= 0) {
            setTimer(kConnectTimer, uint32_t(delay), [this](timer::tid) {
                connect();
                return false;
            });
            return;
        }
        // A negative delay from reconnectDelay means giving up. Were the flag still set,
        // afterClose would start the link again.
        m_reconnect = false;
    }
    unified_out::info_out("reconnectiong abandon.");
    if (status() != link_status::broken)
        m_status = link_status::force_shutting_down;
    close();
}

bool client_socket_base::onPeerSilent()
{
    showInfo(linkHead(), "broke unexpectedly.");
    forceShutdown(m_reconnect);
    return false;
}

void client_socket_base::onRecvError(const asio::error_code& error)
{
    showError(linkHead(), error);
    forceShutdown(m_reconnect);
    // Set after forceShutdown, which reads the status to choose between starting and closing.
    m_status = link_status::broken;
}

void client_socket_base::afterClose()
{
    if (m_reconnect)
        start();
}

}  // namespace sockfw::tcp
