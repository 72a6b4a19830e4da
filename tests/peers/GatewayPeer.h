#pragma once

#include "netcore/LinkSettings.h"
#include "netcore/MsgPacket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class st_listen_server;

// A gateway for tests and the local run, listening on 127.0.0.1 only. It is
// the network core's server half with a script on top: it sends the link key,
// scrambles both ways, answers connection checks and checks logins like a
// gateway, and can be told to stay silent, send raw (bad) frames, close
// links, or answer commands with messages. It records what it sees so that
// tests can wait for it.
class GatewayPeer {
public:
    struct Options {
        LinkSettings settings;
        bool scramble = true;
        bool needLogin = false;
        unsigned maxClients = 64;
        // 0: any free port.
        uint16_t port = 0;
    };

    struct Record {
        enum Kind { Accepted, Closed, Frame, Idle, Data };
        Kind kind;
        uint64_t link;
        // Frame: the frame as it came over the wire (header and scrambled
        // body); Data: the body of a message, unscrambled.
        std::string bytes;
    };
    using Records = std::vector<Record>;

    // Called on a worker thread of the peer for every message with its
    // command; it may answer with send().
    using Handler = std::function<void(GatewayPeer& peer, uint64_t link, MsgPacket& request)>;

    GatewayPeer();
    explicit GatewayPeer(const Options& options);
    ~GatewayPeer();
    GatewayPeer(const GatewayPeer&) = delete;
    GatewayPeer& operator=(const GatewayPeer&) = delete;

    // The listening port; 0 when the port could not be bound.
    uint16_t port() const;
    // The server half underneath, for what the script does not cover.
    st_listen_server& server();

    // For links accepted from now on: the key to send instead of a random
    // one, and whether to stay silent (no key, no replies, no idle frames;
    // only sendRaw reaches the client).
    void setFixedKey(uint32_t key);
    void setSilent(bool silent);
    // Whether connection checks are answered (at once for every link).
    void setAnswerChecks(bool answer);
    void onCommand(uint16_t command, Handler handler);

    // Closes every link and waits for the peer's threads; handlers still
    // answering then send into a peer that answers nothing. Ending the peer
    // does this first.
    void stop();

    bool send(uint64_t link, const MsgPacket& message);
    // Bytes that go on the wire exactly as given.
    bool sendRaw(uint64_t link, const std::string& bytes);
    void close(uint64_t link);

    Records records() const;
    size_t count(Record::Kind kind) const;
    // The id of the newest accepted link, 0 when none.
    uint64_t lastAccepted() const;
    // The links accepted and not closed yet, oldest first.
    std::vector<uint64_t> openLinks() const;
    // Waits for the n-th accepted link (from 1) and returns its id; 0 when
    // it did not come within 10 s.
    uint64_t waitForAccepted(size_t n = 1) const;
    // Waits until `done` holds for the records; false after `limit`.
    bool waitFor(const std::function<bool(const Records&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    bool waitForCount(Record::Kind kind, size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    class State;

private:
    class Link;
    class Server;

    std::unique_ptr<State> m_state;
    std::unique_ptr<Server> m_server;
};
