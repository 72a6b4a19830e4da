#pragma once

#include "netcore/LinkSettings.h"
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

// One TCP link: a framed send queue scrambled with the link key, a receive
// path that cuts the stream into bodies and hands them over one at a time,
// named timers, an idle check and an orderly close.
//
// Everything but the sends, status() and post() runs on the link's strand
// (one worker thread for a client, any of the server's threads for an
// accepted link, never two at once). Objects are owned by shared pointers:
// every pending handler holds the link.
class socket_base : public std::enable_shared_from_this<socket_base> {
public:
    static constexpr size_t kMaxQueuedBytes = 0xFFFFF;

    socket_base(asio::io_context& io, const LinkSettings& settings);
    virtual ~socket_base();
    socket_base(const socket_base&) = delete;
    socket_base& operator=(const socket_base&) = delete;

    link_status status() const { return m_status.load(); }
    bool isConnected() const { return status() == link_status::connected; }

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

    // Runs `work` on the link's strand.
    template <typename Work>
    void post(Work work)
    {
        asio::post(m_strand, [self = shared_from_this(), work = std::move(work)]() mutable { work(); });
    }

    // Strand only from here on.
    bool start();
    void forceShutdown();
    void gracefulShutdown();
    void showInfo(const char* head, const char* tail) const;
    asio::ip::tcp::socket& lowestLayer() { return m_socket; }
    const LinkSettings& settings() const { return m_settings; }

protected:
    enum : timer::tid {
        kDelayedCloseTimer = 2,
        kIdleCheckTimer = 3,
        kGracefulPollTimer = 10,
    };

    // Starts the link: the client arms its connect, the server begins.
    virtual bool startLink() = 0;
    virtual const char* linkHead() const = 0;
    // Nothing received for 30 s: shut down; false stops the idle check.
    virtual bool onPeerSilent() = 0;
    virtual void onMessage(uint8_t* body, uint32_t size) = 0;
    virtual void onRecvError(const asio::error_code& error) = 0;
    virtual void onUnpackError() = 0;
    virtual void onConnected() {}
    virtual void onIdleFrame() {}
    // The close has completed: no handler of the old connection is left.
    virtual void onClose();
    virtual void afterClose() {}
    virtual void sendIdleFrame();

    void beginTransfer();
    void close();
    void showError(const char* head, const asio::error_code& error) const;

    // Opens sending for a new connection with its scramble key (empty: plain);
    // `greeting` goes first, unscrambled.
    void openSending(const std::string& key, const std::string& greeting = std::string());
    // The key of the current connection; read on the strand only.
    const std::string& linkKey() const { return m_linkKey; }
    // Queues raw bytes as they are, whether or not sending is open.
    void queueFrame(std::string frame);

    // Wraps the completion handler of an asynchronous operation on the
    // socket: it runs on the strand, holds the link and counts as pending
    // (the close waits for it) until it has run.
    template <typename Handler>
    auto tracked(Handler handler)
    {
        ++m_pendingIo;
        return asio::bind_executor(m_strand, [this, self = shared_from_this(), handler = std::move(handler)](auto&&... args) mutable {
            --m_pendingIo;
            handler(std::forward<decltype(args)>(args)...);
        });
    }

    void setTimer(timer::tid id, uint32_t intervalMs, timer::action act);
    void stopTimer(timer::tid id) { m_timers.stop(id); }
    bool isTimerRunning(timer::tid id) const { return m_timers.isRunning(id); }

    std::atomic<link_status> m_status{link_status::broken};
    bool m_started = false;

private:
    enum class send_result { queued, refused, full };

    send_result queueBody(const uint8_t* body, uint32_t size);
    void pushFrameLocked(std::string frame);
    void scheduleSend();
    void startSend();
    void onWritten(const asio::error_code& error);
    void startReceive();
    void onRead(const asio::error_code& error, size_t size);
    bool checkIdle();
    bool finishClose();
    void closeSending();
    // "local-address:port remote-address:port"; empty when either cannot be
    // read.
    std::string endpointsText() const;

    LinkSettings m_settings;
    asio::strand<asio::io_context::executor_type> m_strand;
    asio::ip::tcp::socket m_socket;
    timer m_timers;
    ext::unpacker m_unpacker;

    // Send queue, shared with the senders' threads. The key lives here too so
    // that a body is scrambled with the key of the connection it is queued
    // for, and close drops what is queued with the key.
    std::mutex m_sendMutex;
    std::deque<std::string> m_sendQueue;
    size_t m_sendBytes = 0;
    bool m_sendOpen = false;
    bool m_sendScheduled = false;
    std::string m_linkKey;

    // Strand only.
    std::vector<std::string> m_inFlight;
    std::vector<asio::const_buffer> m_writeBuffers;
    bool m_writing = false;
    int m_pendingIo = 0;
    int m_gracefulCountdown = 0;
    int64_t m_lastSend = 0;
    int64_t m_lastRecv = 0;
};

}  // namespace sockfw::tcp
