#include "netcore/st_listen_server.h"

#include "netcore/kx_socket.h"
#include "netcore/unified_out.h"

#include <asio/bind_executor.hpp>
#include <asio/post.hpp>

#include <vector>

st_listen_server::st_listen_server(const LinkSettings& settings, PacketMgrBase<MsgPacket>* manager,
                                   unsigned maxClients, bool scramble, bool needLogin)
    : m_settings(settings),
      m_manager(manager),
      m_maxClients(maxClients),
      m_scramble(scramble),
      m_needLogin(needLogin),
      m_acceptStrand(asio::make_strand(context())),
      m_acceptor(context()),
      m_endpoint(asio::ip::address_v4::any(), kDefaultPort)
{
    add_service(*this);
}

st_listen_server::~st_listen_server() { stop_service(); }

void st_listen_server::open(const std::string& host, uint16_t port)
{
    asio::error_code error;
    asio::ip::address address = host.empty() ? asio::ip::address(asio::ip::address_v4::any())
                                              : asio::ip::make_address(host, error);
    if (!error)
        m_endpoint = asio::ip::tcp::endpoint(address, port);
    unified_out::info_out("server[%s:%d] started with thread:%d, max size:%d", host.c_str(), int(port),
                          kWorkerThreads, int(m_maxClients));
    start_service(kWorkerThreads);
}

bool st_listen_server::init()
{
    {
        std::lock_guard<std::mutex> lock(m_linksMutex);
        m_stopping = false;
    }
    asio::error_code error;
    m_acceptor.open(m_endpoint.protocol(), error);
    if (!error)
        m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(m_endpoint, error);
    if (error) {
        unified_out::error_out("bind failed.");
        m_acceptor.close(error);
        return false;
    }
    m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        unified_out::error_out("listen failed.");
        m_acceptor.close(error);
        return false;
    }
    m_port = m_acceptor.local_endpoint(error).port();
    startAccept();
    return true;
}

void st_listen_server::finalize()
{
    asio::post(m_acceptStrand, [this] {
        asio::error_code ignored;
        m_acceptor.close(ignored);
        m_port = 0;
    });
    std::vector<std::shared_ptr<kx_socket>> links;
    {
        std::lock_guard<std::mutex> lock(m_linksMutex);
        m_stopping = true;
        for (auto& [id, link] : m_links)
            links.push_back(link);
    }
    for (auto& link : links)
        link->post([raw = link.get()] { raw->gracefulShutdown(); });
}

std::shared_ptr<kx_socket> st_listen_server::createLink() { return std::make_shared<kx_socket>(*this); }

void st_listen_server::startAccept()
{
    std::shared_ptr<kx_socket> link = createLink();
    m_acceptor.async_accept(link->lowestLayer(), asio::bind_executor(m_acceptStrand, [this, link](const asio::error_code& error) {
                                onAccept(link, error);
                            }));
}

void st_listen_server::onAccept(const std::shared_ptr<kx_socket>& link, const asio::error_code& error)
{
    if (error == asio::error::operation_aborted)
        return;
    if (error) {
        unified_out::error_out("failed to accept new connection because of %s, will stop listening.",
                               error.message().c_str());
        asio::error_code ignored;
        m_acceptor.close(ignored);
        m_port = 0;
        return;
    }
    link->setId(++m_lastId);
    {
        // Admitted and started under the lock that stopping takes too: a link
        // either starts before the shutdown of all links is posted, or not at
        // all. Dropping an unstarted link closes its connection.
        std::lock_guard<std::mutex> lock(m_linksMutex);
        if (m_stopping)
            return;
        if (m_links.size() < m_maxClients) {
            m_links.emplace(link->id(), link);
            link->showInfo("client:", "arrive.");
            link->post([raw = link.get()] { raw->start(); });
        } else {
            link->showInfo("client:", "been refused because of too many clients.");
        }
    }
    startAccept();
}

void st_listen_server::removeLink(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_linksMutex);
    m_links.erase(id);
}

std::shared_ptr<kx_socket> st_listen_server::findLink(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_linksMutex);
    auto found = m_links.find(id);
    return found == m_links.end() ? nullptr : found->second;
}

unsigned st_listen_server::CheckUnloginSocketTimeOut(unsigned seconds)
{
    int64_t now = m_settings.nowMs();
    std::vector<std::shared_ptr<kx_socket>> late;
    {
        std::lock_guard<std::mutex> lock(m_linksMutex);
        for (auto& [id, link] : m_links) {
            bool begun = link->acceptTime() != 0;
            if (begun && !link->isLoggedIn() && now - link->acceptTime() > int64_t(seconds) * 1000)
                late.push_back(link);
        }
    }
    for (auto& link : late)
        link->post([raw = link.get()] { raw->forceShutdown(); });
    return unsigned(late.size());
}

void st_listen_server::force_shutdown_client(uint64_t id)
{
    if (std::shared_ptr<kx_socket> link = findLink(id))
        link->post([raw = link.get()] { raw->forceShutdown(); });
}

bool st_listen_server::sendToClient(uint64_t id, const MsgPacket& packet)
{
    std::shared_ptr<kx_socket> link = findLink(id);
    return link && link->sendDirect(packet);
}

void st_listen_server::broadcast(const MsgPacket& packet)
{
    std::vector<std::shared_ptr<kx_socket>> links;
    {
        std::lock_guard<std::mutex> lock(m_linksMutex);
        for (auto& [id, link] : m_links) {
            if (link->isLoggedIn())
                links.push_back(link);
        }
    }
    for (auto& link : links)
        link->sendDirect(packet);
}
