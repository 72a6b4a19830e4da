#pragma once

#include "netcore/LinkSettings.h"
#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"
#include "netcore/ServerBase.h"
#include "netcore/service_pump.h"

#include <asio/ip/tcp.hpp>
#include <asio/strand.hpp>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class kx_socket;

// A listening gateway server with its own pump and a pool of link objects:
// 64 links are made before listening and each waits in an accept of its own;
// an accepted link joins the live links (or is refused beyond the maximum)
// and another accept starts. A closed link goes to the reuse list and serves
// a later connection under a new id.
class st_listen_server : public sockfw::service_pump, public sockfw::service_pump::i_service, public ServerBase {
public:
    static constexpr int kWorkerThreads = 10;
    static constexpr uint16_t kDefaultPort = 5050;
    static constexpr int kPreCreatedLinks = 64;

    st_listen_server(const LinkSettings& settings, PacketMgrBase<MsgPacket>* manager, unsigned maxClients,
                     bool scramble, bool needLogin);
    ~st_listen_server() override;

    // Sets the listen endpoint (an invalid host keeps the default: any IPv4
    // address, port 5050) and starts listening with the worker threads.
    void open(const std::string& host, uint16_t port);
    // The bound port, 0 while not listening.
    uint16_t port() const { return m_port; }

    unsigned CheckUnloginSocketTimeOut(unsigned seconds) override;
    void force_shutdown_client(uint64_t id) override;
    bool sendToClient(uint64_t id, const MsgPacket& packet) override;
    void broadcast(const MsgPacket& packet) override;
    // Like sendToClient, but waits while the link's send queue is full and
    // the link stays connected.
    bool sendToClientWaiting(uint64_t id, const MsgPacket& packet);
    // Gives the live link `id` the id `newId`, which no live link may hold.
    bool replaceLinkId(uint64_t id, uint64_t newId);

    std::shared_ptr<kx_socket> findLink(uint64_t id);
    size_t liveLinkCount();
    size_t reuseListSize();
    const LinkSettings& settings() const { return m_settings; }
    PacketMgrBase<MsgPacket>* packetMgr() const { return m_manager; }
    bool scrambles() const { return m_scramble; }
    bool needsLogin() const { return m_needLogin; }
    // Called by a link once its close has completed: it leaves the live
    // links for the reuse list.
    void onLinkClosed(kx_socket& link);

protected:
    // A new link object for the pool.
    virtual std::shared_ptr<kx_socket> createLink();

    bool init() override;
    void finalize() override;

private:
    // A link for the next accept: a reusable one from the reuse list, or a
    // new one; with the next id. Null (and a log line) when none can be made.
    std::shared_ptr<kx_socket> takeLink();
    void keepForReuse(const std::shared_ptr<kx_socket>& link);
    void startAccept(const std::shared_ptr<kx_socket>& link);
    void onAccept(const std::shared_ptr<kx_socket>& link, const asio::error_code& error);
    void refuse(const std::shared_ptr<kx_socket>& link, const std::string& greeting);

    LinkSettings m_settings;
    PacketMgrBase<MsgPacket>* m_manager;
    unsigned m_maxClients;
    bool m_scramble;
    bool m_needLogin;
    asio::strand<asio::io_context::executor_type> m_acceptStrand;
    asio::ip::tcp::acceptor m_acceptor;
    asio::ip::tcp::endpoint m_endpoint;
    std::atomic<uint16_t> m_port{0};
    std::atomic<uint64_t> m_lastId{0};

    // Set while stopping (under the live links' lock): an accept that
    // completes now is dropped, so no link starts after the live ones were
    // told to shut down.
    bool m_stopping = false;
    std::mutex m_liveMutex;
    std::unordered_map<uint64_t, std::shared_ptr<kx_socket>> m_live;
    std::mutex m_reuseMutex;
    std::list<std::shared_ptr<kx_socket>> m_reuse;
};
