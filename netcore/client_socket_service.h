/*
 * One link, its pump and a worker are run behind the ClientBase calls. Sending, the tag and the
 * check go straight to the link, while restart and stop first look whether the pump runs: a
 * running link is changed through its strand, a stopped one directly.
 */
#pragma once

#include "netcore/ClientBase.h"
#include "netcore/kx_client_socket.h"
#include "netcore/service_pump.h"
#include "netcore/single_socket_service.h"

#include <memory>

// A client link with its own pump and worker thread, handed out as ClientBase.
class client_socket_service : public sockfw::service_pump, public ClientBase {
public:
    explicit client_socket_service(const LinkSettings& settings);
    // Stops the pump while m_link still exists; members are destroyed before the base classes.
    ~client_socket_service() override;

    kx_client_socket& link() { return *m_link; }
    void setScramble(bool scramble) { m_link->setScramble(scramble); }
    // Overwrites the login state: true on a link already logged in makes it await a reply again.
    void setLoginRequired(bool required) { m_link->setLoginRequired(required); }

    bool sendDirect(const MsgPacket& packet) override { return m_link->sendDirect(packet); }
    bool sendBlocking(const MsgPacket& packet) override { return m_link->sendBlocking(packet); }
    void restart(const std::string& host, int port) override;
    bool isConnected() override { return m_link->isConnected(); }
    void setTag(uint16_t tag) override { m_link->setTag(tag); }
    uint16_t getTag() override { return m_link->tag(); }
    void stop() override;
    void checkConnection() override { m_link->checkConnection(); }

private:
    std::shared_ptr<sockfw::single_socket_service<kx_client_socket>> m_link;
};
