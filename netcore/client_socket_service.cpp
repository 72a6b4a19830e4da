#include "netcore/client_socket_service.h"

client_socket_service::client_socket_service(const LinkSettings& settings)
    : m_link(std::make_shared<sockfw::single_socket_service<kx_client_socket>>(*this, settings))
{
    add_service(*m_link);
}

client_socket_service::~client_socket_service() { stop_service(); }

void client_socket_service::restart(const std::string& host, int port)
{
    if (is_started()) {
        m_link->redirect(host, port);
        return;
    }
    // No worker runs: the link can be changed here.
    m_link->setServerAddress(host, port);
    m_link->setReconnect(true);
    start_service(1);
}

void client_socket_service::stop()
{
    if (!is_started()) {
        // Nothing runs: a link that is not started has nothing to close.
        m_link->setReconnect(false);
        return;
    }
    m_link->stopLink();
    stop_service();
}
