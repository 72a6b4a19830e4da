#pragma once

#include "netcore/socket_base.h"

#include <atomic>
#include <string>

namespace sockfw::tcp {

// The connecting side: connects 50 ms after each start, retries 3 s after a
// failed attempt and starts again after every close while the reconnect flag
// is set.
class client_socket_base : public socket_base {
public:
    client_socket_base(asio::io_context& io, const LinkSettings& settings);

    const char* typeName() const override { return "TCP (client endpoint)"; }
    int typeId() const override { return 1; }

    // A numeric IPv4 or IPv6 address; empty means any IPv4 address. An
    // invalid text is logged and leaves the endpoint as it was. Strand only,
    // or while the link's pump is stopped.
    bool setServerAddr(uint16_t port, const std::string& ip);

    void setReconnect(bool reconnect) { m_reconnect = reconnect; }

    // Stops reconnecting and closes the link. Any thread.
    void stopLink();
    // Stops reconnecting and ends the link when its pump stops: a broken one
    // by force, a connected one gracefully, waiting for that (at most 5 s of
    // link time). From a thread outside the link's strand, the pump running.
    void finalizeLink();

    // Strand only. With `reconnect` set, a broken link that is not started
    // starts again; otherwise the link is closed (and reconnects after the
    // close when `reconnect` is set).
    void forceShutdown(bool reconnect);

    void resetLink() override;

protected:
    enum : timer::tid { kConnectTimer = 15 };

    bool startLink() override;
    const char* linkHead() const override { return "client link:"; }
    bool onPeerSilent() override;
    void onRecvError(const asio::error_code& error) override;
    void onShutdownError() override { forceShutdown(m_reconnect); }
    void afterClose() override;
    virtual int reconnectDelay() const { return 3000; }

private:
    void connect();
    void onConnectResult(const asio::error_code& error);

    std::atomic<bool> m_reconnect{true};
    asio::ip::tcp::endpoint m_server;
};

}  // namespace sockfw::tcp
