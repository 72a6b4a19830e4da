/*
 * Runs a scripted gateway on the loopback address and logs what its links see. The server makes
 * one Link for each connection; the links append to the shared State and take from it the key, the
 * flags and the command handlers that the test has set. An incoming frame is logged and then left
 * to the base class; data reaching onData is logged, parsed and given to its command's handler,
 * which can answer through the peer's send(). The test reads copies of the log or waits until it
 * meets a condition.
 */
#include "peers/GatewayPeer.h"

#include "netcore/kx_socket.h"
#include "netcore/st_listen_server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

// What the script says and what the links saw, shared by the links' threads
// and the test's thread.
class GatewayPeer::State {
public:
    explicit State(GatewayPeer& peer) : m_peer(peer) {}

    GatewayPeer& peer() { return m_peer; }

    void record(Record::Kind kind, uint64_t link, std::string bytes = std::string())
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(Record{kind, link, std::move(bytes)});
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once to
        // check the log again.
        m_changed.notify_all();
    }

    Records records() const
    {
        // The caller gets a copy, so it can walk the records while links go on adding to them.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

    bool waitFor(const std::function<bool(const Records&)>& done, std::chrono::milliseconds limit) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition runs with m_mutex held: it must use the records it is given, since calling
        // records() or count() from it would lock the same mutex twice. At the time limit the
        // result is whatever the condition then says.
        return m_changed.wait_for(lock, limit, [&] { return done(m_records); });
    }

    void setFixedKey(uint32_t key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fixedKey = key;
    }
    std::optional<uint32_t> fixedKey() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fixedKey;
    }

    std::atomic<bool> silent{false};
    std::atomic<bool> answerChecks{true};

    void setHandler(uint16_t command, Handler handler)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handlers[command] = std::move(handler);
    }
    Handler handler(uint16_t command) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_handlers.find(command);
        // Returns a copy, so the handler runs without the lock and may itself call onCommand() or
        // send(). An unknown command gives an empty handler, which tests false.
        return found == m_handlers.end() ? Handler() : found->second;
    }

private:
    GatewayPeer& m_peer;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Records m_records;
    std::optional<uint32_t> m_fixedKey;
    std::map<uint16_t, Handler> m_handlers;
};

// A gateway link that follows the script and records what it sees.
class GatewayPeer::Link : public kx_socket {
public:
    Link(st_listen_server& server, State& state) : kx_socket(server), m_state(state) {}

    void sendRaw(const std::string& bytes) { queueFrame(bytes); }

protected:
    void onConnected() override
    {
        // Read once for each link: a later setSilent() changes only links that connect afterwards.
        // A silent link is still recorded.
        m_silent = m_state.silent;
        m_state.record(Record::Accepted, id());
        if (!m_silent)
            kx_socket::onConnected();
    }

    uint32_t newLinkKey() override
    {
        std::optional<uint32_t> fixed = m_state.fixedKey();
        return fixed ? *fixed : kx_socket::newLinkKey();
    }

    void onMessage(uint8_t* body, uint32_t size) override
    {
        std::string frame;
        // Rebuilds the two length bytes before the body, high byte first, counting themselves: a
        // body of 300 bytes gives 302, so 0x01 0x2E. The record is made before the base class gets
        // the writable body.
        frame += char((size + 2) >> 8);
        frame += char((size + 2) & 0xFF);
        frame.append(reinterpret_cast<const char*>(body), size);
        m_state.record(Record::Frame, id(), std::move(frame));
        if (!m_silent)
            kx_socket::onMessage(body, size);
    }

    void onIdleFrame() override { m_state.record(Record::Idle, id()); }

    void sendIdleFrame() override
    {
        if (!m_silent)
            kx_socket::sendIdleFrame();
    }

    void onCheckConnection() override
    {
        // Read at each check, unlike the silent flag, so a change also reaches links already open.
        if (m_state.answerChecks)
            kx_socket::onCheckConnection();
    }

    void onData(const uint8_t* body, uint32_t size) override
    {
        // Recorded before parsing, so data that is no valid packet still shows in the log.
        m_state.record(Record::Data, id(), std::string(reinterpret_cast<const char*>(body), size));
        MsgPacket request;
        if (!request.parseCmd16(body, size))
            return;
        if (Handler handler = m_state.handler(uint16_t(request.getCmd())))
            handler(m_state.peer(), id(), request);
    }

    void onClose() override
    {
        // The base class closes first: a test that sees the Closed record knows that this part is
        // done.
        kx_socket::onClose();
        m_state.record(Record::Closed, id());
    }

private:
    State& m_state;
    bool m_silent = false;
};

class GatewayPeer::Server : public st_listen_server {
public:
    Server(const Options& options, State& state)
        : st_listen_server(options.settings, nullptr, options.maxClients, options.scramble, options.needLogin),
          m_state(state)
    {
    }
    // The links use the state: they end before it goes.
    ~Server() override { stop_service(); }

protected:
    std::shared_ptr<kx_socket> createLink() override { return std::make_shared<Link>(*this, m_state); }

private:
    State& m_state;
};

GatewayPeer::GatewayPeer() : GatewayPeer(Options()) {}

// The server is built from *m_state, so m_state must be declared before m_server in the class.
GatewayPeer::GatewayPeer(const Options& options)
    : m_state(std::make_unique<State>(*this)), m_server(std::make_unique<Server>(options, *m_state))
{
    m_server->open("127.0.0.1", options.port);
}

// The server stops while it is still reachable through the peer: a handler
// answering during the stop calls send(), which goes through m_server.
GatewayPeer::~GatewayPeer() { stop(); }

// Can run more than once: the destructor calls it again after a test's own stop, and ~Server stops
// the service too.
void GatewayPeer::stop() { m_server->stop_service(); }

uint16_t GatewayPeer::port() const { return m_server->port(); }

st_listen_server& GatewayPeer::server() { return *m_server; }

void GatewayPeer::setFixedKey(uint32_t key) { m_state->setFixedKey(key); }

void GatewayPeer::setSilent(bool silent) { m_state->silent = silent; }

void GatewayPeer::setAnswerChecks(bool answer) { m_state->answerChecks = answer; }

void GatewayPeer::onCommand(uint16_t command, Handler handler) { m_state->setHandler(command, std::move(handler)); }

bool GatewayPeer::send(uint64_t link, const MsgPacket& message) { return m_server->sendToClient(link, message); }

bool GatewayPeer::sendRaw(uint64_t link, const std::string& bytes)
{
    // Null when no link has this id, which gives false. The shared pointer keeps the link alive
    // while the bytes are queued; true means queued, not delivered.
    auto found = std::dynamic_pointer_cast<Link>(m_server->findLink(link));
    if (!found)
        return false;
    found->sendRaw(bytes);
    return true;
}

void GatewayPeer::close(uint64_t link) { m_server->force_shutdown_client(link); }

GatewayPeer::Records GatewayPeer::records() const { return m_state->records(); }

size_t GatewayPeer::count(Record::Kind kind) const
{
    size_t found = 0;
    for (const Record& record : records())
        found += record.kind == kind;
    return found;
}

uint64_t GatewayPeer::lastAccepted() const
{
    // Stays 0 when no link was accepted.
    uint64_t link = 0;
    for (const Record& record : records()) {
        if (record.kind == Record::Accepted)
            link = record.link;
    }
    return link;
}

std::vector<uint64_t> GatewayPeer::openLinks() const
{
    // Replays the log: accepted 1, accepted 2, closed 1 leaves {2}, in order of acceptance.
    std::vector<uint64_t> links;
    for (const Record& record : records()) {
        if (record.kind == Record::Accepted)
            links.push_back(record.link);
        else if (record.kind == Record::Closed)
            links.erase(std::remove(links.begin(), links.end(), record.link), links.end());
    }
    return links;
}

// Counts from 1 over the whole log, so links accepted before the call count too. Returns 0 when
// the nth does not come in time; n = 0 never matches and waits out the limit.
uint64_t GatewayPeer::waitForAccepted(size_t n) const
{
    uint64_t link = 0;
    waitFor([&](const Records& records) {
        size_t seen = 0;
        for (const Record& record : records) {
            if (record.kind == Record::Accepted && ++seen == n) {
                link = record.link;
                return true;
            }
        }
        return false;
    });
    return link;
}

bool GatewayPeer::waitFor(const std::function<bool(const Records&)>& done, std::chrono::milliseconds limit) const
{
    return m_state->waitFor(done, limit);
}

bool GatewayPeer::waitForCount(Record::Kind kind, size_t count, std::chrono::milliseconds limit) const
{
    return waitFor(
        [&](const Records& records) {
            size_t found = 0;
            for (const Record& record : records)
                found += record.kind == kind;
            // At least, not exactly: several records may arrive before the waiter wakes. Earlier
            // records count, so to wait for a new one, ask for the present count plus one.
            return found >= count;
        },
        limit);
}
