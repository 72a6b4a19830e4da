/*
 * Accepts TCP connections and moves the link objects that serve them between a live map and a
 * reuse list. init() binds the port and arms one accept per link made in advance. A completed
 * accept admits, refuses or drops its link and, unless it failed or the server is stopping, arms
 * another with a link from takeLink(). onLinkClosed() returns a closed link to the reuse list. The
 * live map and the stopping flag share one mutex, the reuse list has its own, and packets are sent
 * after the live lock is released.
 */
#include "netcore/st_listen_server.h"

#include "netcore/kx_socket.h"
#include "netcore/packer.h"
#include "netcore/unified_out.h"

#include <asio/bind_executor.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include <exception>
#include <new>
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

// Stops here, while the members still exist: the accept handlers hold a bare `this` and use the
// acceptor, both mutexes and both containers.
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

std::shared_ptr<kx_socket> st_listen_server::createLink() { return std::make_shared<kx_socket>(*this); }

std::shared_ptr<kx_socket> st_listen_server::takeLink()
{
    std::shared_ptr<kx_socket> link;
    {
        std::lock_guard<std::mutex> lock(m_reuseMutex);
        // Links that are not yet reusable are passed over and stay listed for a later call.
        // Erasing under the lock keeps two callers from getting the same link.
        for (auto it = m_reuse.begin(); it != m_reuse.end(); ++it) {
            if ((*it)->isReusable()) {
                link = std::move(*it);
                m_reuse.erase(it);
                break;
            }
        }
    }
    if (link) {
        link->resetLink();
    } else {
        try {
            link = createLink();
        } catch (const std::exception& error) {
            unified_out::error_out("cannot create object (%s)", error.what());
            return nullptr;
        }
        if (!link) {
            unified_out::error_out("create object failed!");
            return nullptr;
        }
    }
    // A reused object gets a new number too, so the id of its previous connection does not carry
    // over. Counting starts at 1.
    link->setId(++m_lastId);
    return link;
}

void st_listen_server::keepForReuse(const std::shared_ptr<kx_socket>& link)
{
    std::lock_guard<std::mutex> lock(m_reuseMutex);
    try {
        // If the list cannot grow, the link is not kept and dies with its last shared pointer.
        m_reuse.push_back(link);
    } catch (const std::bad_alloc& error) {
        unified_out::error_out("cannot hold more objects (%s)", error.what());
    }
}

bool st_listen_server::init()
{
    {
        std::lock_guard<std::mutex> lock(m_liveMutex);
        m_stopping = false;
    }
    asio::error_code error;
    // Each step runs only if the one before succeeded, so `error` still holds the first failure at
    // the check below. The acceptor is closed on failure because a later init() could not open it
    // again otherwise.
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
    unified_out::info_out("begin to pre-create %d server socket...", kPreCreatedLinks);
    // Held here and not in the reuse list, from which the next takeLink() could hand out the same
    // object again.
    std::vector<std::shared_ptr<kx_socket>> links;
    int failures = 0;
    for (int i = 0; i < kPreCreatedLinks; ++i) {
        // A failure only lowers the number of accepts that will wait: 3 failures leave 61.
        if (std::shared_ptr<kx_socket> link = takeLink())
            links.push_back(std::move(link));
        else
            ++failures;
    }
    if (failures == 0)
        unified_out::info_out("finished pre-creating server sockets.");
    else
        unified_out::info_out("finished pre-creating server sockets, but failed %d time(s).", failures);
    m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        unified_out::error_out("listen failed.");
        m_acceptor.close(error);
        for (auto& link : links)
            keepForReuse(link);
        return false;
    }
    // Read back from the socket, because with port 0 the system picks the port.
    m_port = m_acceptor.local_endpoint(error).port();
    for (auto& link : links)
        startAccept(link);
    return true;
}

void st_listen_server::finalize()
{
    // The accepts waiting end with "operation aborted".
    asio::post(m_acceptStrand, [this] {
        // Posted to the strand so that the close does not run beside an accept handler, which uses
        // the same acceptor.
        asio::error_code ignored;
        m_acceptor.close(ignored);
        m_port = 0;
    });
    std::vector<std::shared_ptr<kx_socket>> links;
    {
        std::lock_guard<std::mutex> lock(m_liveMutex);
        m_stopping = true;
        for (auto& [id, link] : m_live)
            links.push_back(link);
    }
    // post() holds the link until the work has run, so a raw pointer is enough. The shutdown must
    // not wait here, as it would block the strand it depends on.
    for (auto& link : links)
        link->post([raw = link.get()] { raw->gracefulShutdown(false); });
}

void st_listen_server::startAccept(const std::shared_ptr<kx_socket>& link)
{
    // While it waits, the link is in neither container; the handler's copy of the pointer keeps it
    // alive.
    m_acceptor.async_accept(link->lowestLayer(), asio::bind_executor(m_acceptStrand, [this, link](const asio::error_code& error) {
                                onAccept(link, error);
                            }));
}

void st_listen_server::onAccept(const std::shared_ptr<kx_socket>& link, const asio::error_code& error)
{
    if (error) {
        // An aborted accept means that the acceptor was closed already. Another error closes it
        // here, which aborts the remaining accepts, and each of them brings its link back through
        // this branch.
        if (error != asio::error::operation_aborted) {
            unified_out::error_out("failed to accept new connection because of %s, will stop listening.",
                                   error.message().c_str());
            asio::error_code ignored;
            m_acceptor.close(ignored);
            m_port = 0;
        }
        keepForReuse(link);
        return;
    }
    // Called before admission is decided, since a refused client is sent the greeting as well.
    const std::string greeting = link->onAccepted();
    bool admitted = false;
    {
        // Admitted and started under the lock that stopping takes too: a link
        // either starts before the shutdown of all links is posted, or not at
        // all.
        std::lock_guard<std::mutex> lock(m_liveMutex);
        if (m_stopping) {
            asio::error_code ignored;
            link->lowestLayer().close(ignored);
            // Takes the reuse lock inside the live lock. Code holding the reuse lock must not take
            // the live one, or two threads could block each other.
            keepForReuse(link);
            return;
        }
        // A link counts until its close has completed. With a maximum of 2 and two links live, one
        // of them perhaps still shutting down, a third client is refused.
        if (m_live.size() < m_maxClients) {
            m_live.emplace(link->id(), link);
            admitted = true;
            link->showInfo("client:", "arrive.");
            link->post([raw = link.get()] { raw->start(); });
        }
    }
    if (!admitted) {
        link->showInfo("client:", "been refused because of too many clients.");
        refuse(link, greeting);
    }
    // Replaces the accept just used up, after a refusal too. Without a link to offer, one accept
    // fewer waits from now on.
    if (std::shared_ptr<kx_socket> next = takeLink())
        startAccept(next);
}

// A client beyond the maximum still learns its key, then the connection
// closes; the link object never started and serves the next connection.
void st_listen_server::refuse(const std::shared_ptr<kx_socket>& link, const std::string& greeting)
{
    asio::error_code ignored;
    if (!greeting.empty()) {
        const std::string frame =
            sockfw::ext::packer::pack(reinterpret_cast<const uint8_t*>(greeting.data()), uint32_t(greeting.size()));
        // Written directly because this link never starts. The call returns once the frame is
        // handed to the system or has failed, so the close below cannot overtake it.
        asio::write(link->lowestLayer(), asio::buffer(frame), ignored);
    }
    link->lowestLayer().shutdown(asio::socket_base::shutdown_both, ignored);
    link->lowestLayer().close(ignored);
    keepForReuse(link);
}

void st_listen_server::onLinkClosed(kx_socket& link)
{
    std::shared_ptr<kx_socket> owned = std::static_pointer_cast<kx_socket>(link.shared_from_this());
    {
        std::lock_guard<std::mutex> lock(m_liveMutex);
        auto found = m_live.find(link.id());
        // The pointer is compared as well as the id, so that an entry held by another link under
        // this id stays. `owned` keeps the link alive once the map has let go.
        if (found != m_live.end() && found->second == owned)
            m_live.erase(found);
    }
    keepForReuse(owned);
}

std::shared_ptr<kx_socket> st_listen_server::findLink(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_liveMutex);
    auto found = m_live.find(id);
    return found == m_live.end() ? nullptr : found->second;
}

size_t st_listen_server::liveLinkCount()
{
    std::lock_guard<std::mutex> lock(m_liveMutex);
    return m_live.size();
}

size_t st_listen_server::reuseListSize()
{
    std::lock_guard<std::mutex> lock(m_reuseMutex);
    return m_reuse.size();
}

bool st_listen_server::replaceLinkId(uint64_t id, uint64_t newId)
{
    std::lock_guard<std::mutex> lock(m_liveMutex);
    auto found = m_live.find(id);
    // With links 5 and 9 live, changing 5 to 9 fails, 5 to 7 succeeds, and 5 to 5 succeeds by
    // removing and inserting the same link.
    if (found == m_live.end() || (newId != id && m_live.count(newId) != 0))
        return false;
    std::shared_ptr<kx_socket> link = std::move(found->second);
    m_live.erase(found);
    // Changed under the live lock together with the map key, because onLinkClosed() looks the link
    // up by its own id under that lock.
    link->setId(newId);
    m_live.emplace(newId, std::move(link));
    unified_out::info_out("object id %llu been reused, id %llu been discarded.", (unsigned long long)newId,
                          (unsigned long long)id);
    return true;
}

unsigned st_listen_server::CheckUnloginSocketTimeOut(unsigned seconds)
{
    int64_t now = m_settings.nowMs();
    std::vector<std::shared_ptr<kx_socket>> late;
    {
        std::lock_guard<std::mutex> lock(m_liveMutex);
        for (auto& [id, link] : m_live) {
            // The limit itself is still in time: with 30 seconds, 30000 ms passes and 30001 ms is
            // late. Widening before the multiplication avoids 32-bit overflow.
            if (!link->isLoggedIn() && now - link->acceptTime() > int64_t(seconds) * 1000)
                late.push_back(link);
        }
    }
    for (auto& link : late)
        link->post([raw = link.get()] { raw->forceShutdown(); });
    // Counts the shutdowns posted, which may not have run yet.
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

bool st_listen_server::sendToClientWaiting(uint64_t id, const MsgPacket& packet)
{
    std::shared_ptr<kx_socket> link = findLink(id);
    // findLink() has released the live lock by now, so a wait for queue space does not hold up
    // accepts or closes.
    return link && link->sendBlocking(packet);
}

void st_listen_server::broadcast(const MsgPacket& packet)
{
    // Copied so that no send runs under the live lock. A link admitted after the copy misses this
    // packet.
    std::vector<std::shared_ptr<kx_socket>> links;
    {
        std::lock_guard<std::mutex> lock(m_liveMutex);
        for (auto& [id, link] : m_live)
            links.push_back(link);
    }
    for (auto& link : links)
        link->sendIfLoggedIn(packet);
}
