#pragma once

#include "netcore/LinkSettings.h"
#include "netcore/Scramble.h"
#include "netcore/recv_block.h"
#include "netcore/timer.h"
#include "netcore/unpacker.h"

#include <asio/bind_executor.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MsgPacket;

namespace sockfw::tcp {

enum class link_status : int {
    connected = 0,
    force_shutting_down = 1,
    graceful_shutting_down = 2,
    broken = 3,
};

// What a link has done since it was made or last reset. Times are Unix
// seconds, 0 while not yet.
struct link_statistic {
    int64_t establishTime = 0;
    int64_t lastSendTime = 0;
    int64_t lastRecvTime = 0;
    int64_t closeTime = 0;
    uint64_t sentMessages = 0;  // frames written, idle frames included
    uint64_t sentBytes = 0;
    uint64_t receivedMessages = 0;  // bodies received
    uint64_t receivedBytes = 0;
    uint64_t dispatchedMessages = 0;
};

// One TCP link: a framed send queue scrambled with the link key, a receive
// path that cuts the stream into bodies, keeps them in a receive buffer
// (reading pauses while it holds 1 MiB or more) and hands them over one at a
// time, named timers, an idle check and an orderly close.
//
// Reads, writes, timer actions, connecting and closing run on the link's I/O
// strand; the received bodies are handed over on its dispatch strand. With a
// single worker thread (a client) nothing of one link ever runs at the same
// time; with several (the server) the dispatch of one link may run beside its
// I/O. Objects are owned by shared pointers: every pending handler holds the
// link, and counts as pending until it has run.
class socket_base : public std::enable_shared_from_this<socket_base> {
public:
    static constexpr size_t kMaxQueuedBytes = 0xFFFFF;
    static constexpr size_t kMaxBufferedBytes = 0x100000;

    socket_base(asio::io_context& io, const LinkSettings& settings);
    virtual ~socket_base();
    socket_base(const socket_base&) = delete;
    socket_base& operator=(const socket_base&) = delete;

    link_status status() const { return m_status.load(); }
    bool isConnected() const { return status() == link_status::connected; }
    bool isStarted() const { return m_started.load(); }
    // Not started, no handler pending and not shutting down: the object can
    // serve a new connection after resetLink().
    virtual bool isReusable() const;
    virtual const char* typeName() const = 0;
    virtual int typeId() const = 0;
    link_statistic statistics() const;
    // Whether reading waits for the receive buffer to drain.
    bool isCongested() const { return m_congested.load(); }

    // The id that the server's pool gives the link; -1 until then.
    uint64_t id() const { return m_id.load(); }
    void setId(uint64_t id) { m_id = id; }

    // Frames, scrambles with the link key and queues a copy of the body.
    // Refused (false) when the body is empty or longer than one frame, while
    // the link cannot send (not connected, or a scrambled link whose key has
    // not arrived) and while more than 1 MiB waits. Any thread.
    bool sendMessage(const uint8_t* body, uint32_t size);
    // The same, but waits in 50 ms steps while the queue is full and the link
    // stays connected.
    bool sendMessageWaiting(const uint8_t* body, uint32_t size);
    // A message: refused when a field of it could not be written.
    bool sendPacket(const MsgPacket& packet, bool wait);

    // Runs `work` on the link's I/O strand. Any thread.
    template <typename Work>
    void post(Work work)
    {
        ++m_pending;
        asio::post(m_strand, [this, self = shared_from_this(), work = std::move(work)]() mutable {
            work();
            --m_pending;
        });
    }

    // Shuts the sending direction down and lets the peer close, which ends
    // the link; after 5 s of link time without that the link is closed by
    // force. A broken link is closed at once, one already shutting down is
    // left alone. Without `wait` on the strand only; with `wait` from a
    // thread outside it (the link's pump running), returning once the link
    // has left the graceful shutdown.
    void gracefulShutdown(bool wait);

    // Strand only from here on.
    bool start();
    void forceShutdown();
    void showInfo(const char* head, const char* tail) const;
    asio::ip::tcp::socket& lowestLayer() { return m_socket; }
    const LinkSettings& settings() const { return m_settings; }
    // Makes a closed, unused link ready for a new connection: empties its
    // queues and buffers, clears its statistics and flags. Only when
    // isReusable().
    virtual void resetLink();

protected:
    enum : timer::tid {
        kReceiveResumeTimer = 0,
        kDelayedCloseTimer = 2,
        kIdleCheckTimer = 3,
        kGracefulPollTimer = 10,
    };

    // Starts the link: the client arms its connect, the server begins.
    virtual bool startLink() = 0;
    virtual const char* linkHead() const = 0;
    // Nothing received for 30 s: shut down; false stops the idle check.
    virtual bool onPeerSilent() = 0;
    virtual void onRecvError(const asio::error_code& error) = 0;
    virtual void onUnpackError() = 0;
    // A graceful shutdown did not end within 5 s.
    virtual void onShutdownError() = 0;
    virtual void onConnected() {}
    virtual void onIdleFrame() {}
    // The close has completed: no handler of the old connection is left.
    virtual void onClose();
    virtual void afterClose() {}
    virtual void sendIdleFrame();

    // Dispatch strand. The bodies of one read, in arrival order; the default
    // hands each to onMessage while the link is started.
    virtual void dispatchBodies(recv_block& block);
    // Hands the bodies of a block to `handle` in order while the link is
    // started; a link that knows its own onMessage passes it here and saves a
    // virtual call per body.
    template <typename Handle>
    void handBodies(recv_block& block, Handle handle)
    {
        for (const recv_block::body& body : block.bodies) {
            if (!m_started)
                return;
            handle(block.bodyData(body), body.size);
        }
    }
    // One complete body (header removed, as on the wire).
    virtual void onMessage(uint8_t* body, uint32_t size) = 0;

    void beginTransfer();
    void close();
    void showError(const char* head, const asio::error_code& error) const;

    // Opens sending for a new connection with its scramble key (empty: plain);
    // `greeting` goes first, unscrambled.
    void openSending(const std::string& key, const std::string& greeting = std::string());
    // Queues raw bytes as they are, whether or not sending is open.
    void queueFrame(std::string frame);

    // The key that received bodies are unscrambled with. Set while no body
    // is being dispatched (before the connection reads, or by the dispatch
    // itself); read by the dispatch.
    const KeyStream& receiveKey() const { return m_receiveKey; }
    void setReceiveKey(const std::string& key) { m_receiveKey = KeyStream(key); }

    // Wraps the completion handler of an asynchronous operation on the
    // socket: it runs on the I/O strand, holds the link and counts as pending
    // (the close waits for it) until it has run.
    template <typename Handler>
    auto tracked(Handler handler)
    {
        ++m_pending;
        return asio::bind_executor(m_strand, [this, self = shared_from_this(), handler = std::move(handler)](auto&&... args) mutable {
            handler(std::forward<decltype(args)>(args)...);
            --m_pending;
        });
    }

    bool setTimer(timer::tid id, uint32_t intervalMs, timer::action act);
    void stopTimer(timer::tid id) { m_timers.stop(id); }
    bool isTimerRunning(timer::tid id) const { return m_timers.isRunning(id); }

    std::atomic<link_status> m_status{link_status::broken};
    std::atomic<bool> m_started{false};

private:
    enum class send_result { queued, refused, full };

    send_result queueBody(const uint8_t* body, uint32_t size);
    void pushFrameLocked(std::string frame);
    void scheduleSend();
    void startSend();
    void onWritten(const asio::error_code& error, size_t written, size_t frames);
    void startReceive();
    void onRead(const asio::error_code& error, size_t size);
    bool receiveBufferFull();
    void bufferBlock(std::unique_ptr<recv_block> block);
    void dispatchNext();
    std::unique_ptr<recv_block> spareBlock();
    bool checkIdle();
    // Strand: begins a graceful shutdown; true when the link now waits for
    // its peer. `poll` arms the timer that ends the wait after 5 s.
    bool startGracefulShutdown(bool poll);
    bool pollGracefulShutdown();
    void waitForGracefulShutdown();
    bool finishClose();
    void closeSending();
    void clearBuffers();
    // "local-address:port remote-address:port"; empty when either cannot be
    // read.
    std::string endpointsText() const;

    asio::io_context& m_io;
    LinkSettings m_settings;
    asio::strand<asio::io_context::executor_type> m_strand;
    asio::strand<asio::io_context::executor_type> m_dispatchStrand;
    asio::ip::tcp::socket m_socket;
    timer m_timers;
    ext::unpacker m_unpacker;
    std::atomic<uint64_t> m_id{uint64_t(-1)};
    // Handlers posted or started and not yet run.
    std::atomic<int> m_pending{0};
    // Keeps a start and a close of the link from interleaving.
    std::atomic_flag m_startCloseGuard = ATOMIC_FLAG_INIT;

    // Send queue, shared with the senders' threads. The key lives here too so
    // that a body is scrambled with the key of the connection it is queued
    // for, and close drops what is queued with the key.
    std::mutex m_sendMutex;
    std::deque<std::string> m_sendQueue;
    size_t m_sendBytes = 0;
    bool m_sendOpen = false;
    bool m_sendScheduled = false;
    KeyStream m_sendKey;

    // Receive buffer, shared by the reading side and the dispatch.
    std::mutex m_recvMutex;
    std::deque<std::unique_ptr<recv_block>> m_recvBlocks;
    std::vector<std::unique_ptr<recv_block>> m_spareBlocks;
    size_t m_recvBytes = 0;
    bool m_dispatching = false;
    std::atomic<bool> m_congested{false};

    // Dispatch strand only.
    KeyStream m_receiveKey;

    // I/O strand only.
    std::vector<std::string> m_inFlight;
    std::vector<asio::const_buffer> m_writeBuffers;
    bool m_writing = false;
    int m_gracefulCountdown = 0;
    int64_t m_lastSend = 0;
    int64_t m_lastRecv = 0;

    // Statistics, read from any thread.
    std::atomic<int64_t> m_establishTime{0};
    std::atomic<int64_t> m_lastSendTime{0};
    std::atomic<int64_t> m_lastRecvTime{0};
    std::atomic<int64_t> m_closeTime{0};
    std::atomic<uint64_t> m_sentMessages{0};
    std::atomic<uint64_t> m_sentBytes{0};
    std::atomic<uint64_t> m_receivedMessages{0};
    std::atomic<uint64_t> m_receivedBytes{0};
    std::atomic<uint64_t> m_dispatchedMessages{0};
};

}  // namespace sockfw::tcp
