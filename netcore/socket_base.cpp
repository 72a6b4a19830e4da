/*
 * Carries framed messages over one TCP connection and takes that connection down in stages.
 * Senders on any thread frame and scramble a body into m_sendQueue under m_sendMutex, and a single
 * chain of startSend and onWritten drains it in batches. onRead cuts each read into a block of
 * bodies, which dispatchNext hands to onMessage on a strand of its own, while the bytes not yet
 * handled decide whether reading goes on. close() stops both directions at once, but the socket is
 * closed and onClose and afterClose run later, when m_pending shows that no handler is left.
 */
#include "netcore/socket_base.h"

#include "netcore/MsgPacket.h"
#include "netcore/packer.h"
#include "netcore/unified_out.h"

#include <asio/write.hpp>

#include <ctime>
#include <future>
#include <thread>

namespace sockfw::tcp {

namespace {

constexpr size_t kBatchBytes = 65535;
constexpr uint32_t kCloseDelayMs = 50;
constexpr uint32_t kReceiveResumeMs = 50;
constexpr uint32_t kIdleIntervalMs = 10000;
constexpr int64_t kSilenceLimitMs = 30000;
constexpr int64_t kIdleSendMs = 10000;
constexpr uint32_t kGracefulPollMs = 10;
constexpr int kGracefulPolls = 500;
constexpr int64_t kSendRetryMs = 50;

// Wall-clock seconds, kept for the statistics; the silence and idle limits are measured with
// m_settings.nowMs() instead.
int64_t unixNow() { return int64_t(std::time(nullptr)); }

}  // namespace

// Dispatch has a separate strand, so a slow onMessage does not hold up handlers on m_strand, while
// the blocks of one link are still handled one after another.
socket_base::socket_base(asio::io_context& io, const LinkSettings& settings)
    : m_io(io),
      m_settings(settings),
      m_strand(asio::make_strand(io)),
      m_dispatchStrand(asio::make_strand(io)),
      m_socket(io),
      m_timers(io, m_strand, m_settings)
{
}

socket_base::~socket_base() = default;

bool socket_base::isReusable() const
{
    // m_started already drops when a close begins, so handlers still pending and a shutdown in
    // progress have to be ruled out as well.
    link_status now = status();
    return !m_started && m_pending.load() == 0 && now != link_status::force_shutting_down &&
           now != link_status::graceful_shutting_down;
}

link_statistic socket_base::statistics() const
{
    // The counters are loaded one by one, so on a running link they may come from slightly
    // different moments.
    link_statistic s;
    s.establishTime = m_establishTime.load();
    s.lastSendTime = m_lastSendTime.load();
    s.lastRecvTime = m_lastRecvTime.load();
    s.closeTime = m_closeTime.load();
    s.sentMessages = m_sentMessages.load();
    s.sentBytes = m_sentBytes.load();
    s.receivedMessages = m_receivedMessages.load();
    s.receivedBytes = m_receivedBytes.load();
    s.dispatchedMessages = m_dispatchedMessages.load();
    return s;
}

// ---- sending ----

bool socket_base::sendMessage(const uint8_t* body, uint32_t size)
{
    return queueBody(body, size) == send_result::queued;
}

bool socket_base::sendMessageWaiting(const uint8_t* body, uint32_t size)
{
    for (;;) {
        // Each try frames and scrambles the body afresh, because a full queue discards the frame;
        // the caller's body must stay valid until this returns.
        send_result result = queueBody(body, size);
        if (result == send_result::queued)
            return true;
        // Waiting helps only against a full queue. A refusal is final, and a link that is no
        // longer connected would not drain its queue.
        if (result == send_result::refused || !isConnected())
            return false;
        std::this_thread::sleep_for(m_settings.realDuration(kSendRetryMs));
    }
}

bool socket_base::sendPacket(const MsgPacket& packet, bool wait)
{
    if (packet.writeFailed()) {
        unified_out::warning_out("refused to send a message that misses a field.");
        return false;
    }
    if (packet.length() == 0 || packet.storageSize() == 0)
        return false;
    return wait ? sendMessageWaiting(packet.data(), packet.length()) : sendMessage(packet.data(), packet.length());
}

socket_base::send_result socket_base::queueBody(const uint8_t* body, uint32_t size)
{
    if (body == nullptr || size == 0)
        return send_result::refused;
    std::string frame = ext::packer::pack(body, size);
    if (frame.empty()) {
        unified_out::error_out("found an empty message, please check your packer.");
        return send_result::refused;
    }
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (!m_sendOpen)
            return send_result::refused;
        // Tested before the frame is added, so the queue can pass the limit by one frame, at most
        // 32000 bytes.
        if (m_sendBytes > kMaxQueuedBytes)
            return send_result::full;
        // Scrambled under the lock that also orders the queue, so the key is applied in the order
        // in which the frames leave. The two header bytes stay plain for the receiver to find the
        // frame's end.
        m_sendKey.apply(reinterpret_cast<uint8_t*>(&frame[ext::packer::kHeaderSize]), size);
        pushFrameLocked(std::move(frame));
        // m_sendScheduled stays set from the first queued frame until startSend finds the queue
        // empty or a write fails. Frames added in between are picked up by the running chain and
        // need no handler of their own.
        if (m_sendScheduled)
            return send_result::queued;
        m_sendScheduled = true;
    }
    scheduleSend();
    return send_result::queued;
}

void socket_base::pushFrameLocked(std::string frame)
{
    m_sendBytes += frame.size();
    m_sendQueue.push_back(std::move(frame));
}

void socket_base::scheduleSend()
{
    post([this] { startSend(); });
}

// Queues a finished frame as it is: no scrambling, no size limit and no test of m_sendOpen. Idle
// frames go this way, as they have no body to scramble.
void socket_base::queueFrame(std::string frame)
{
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        pushFrameLocked(std::move(frame));
        if (m_sendScheduled)
            return;
        m_sendScheduled = true;
    }
    scheduleSend();
}

void socket_base::openSending(const std::string& key, const std::string& greeting)
{
    {
        // The key, the opening and the greeting share one lock, so no other thread's body can get
        // in front of the greeting.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_sendKey = KeyStream(key);
        m_sendOpen = true;
        if (!greeting.empty())
            pushFrameLocked(
                ext::packer::pack(reinterpret_cast<const uint8_t*>(greeting.data()), uint32_t(greeting.size())));
        if (m_sendQueue.empty() || m_sendScheduled)
            return;
        m_sendScheduled = true;
    }
    scheduleSend();
}

void socket_base::closeSending()
{
    // m_sendScheduled and m_inFlight are left alone, since a posted startSend or a running write
    // still uses them and clears them when it ends.
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_sendOpen = false;
    m_sendKey = KeyStream();
    m_sendQueue.clear();
    m_sendBytes = 0;
}

void socket_base::startSend()
{
    // Two composed writes on one stream must not overlap, or their bytes could mix; onWritten
    // calls this again when the current one is done.
    if (m_writing)
        return;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        size_t moved = 0;
        // The limit is tested before a frame is added, so the last one may pass it: with frames of
        // 32000 bytes the third still goes in at 64000, and the batch ends at 96000.
        while (!m_sendQueue.empty() && moved <= kBatchBytes) {
            moved += m_sendQueue.front().size();
            m_inFlight.push_back(std::move(m_sendQueue.front()));
            m_sendQueue.pop_front();
        }
        // Bytes in flight no longer count against the queue limit, so senders get room as soon as
        // a batch is taken.
        m_sendBytes -= moved;
        // Cleared under the same lock that found the queue empty, so a sender that queues right
        // afterwards sees the flag down and posts a new startSend.
        if (m_inFlight.empty()) {
            m_sendScheduled = false;
            return;
        }
    }
    m_writing = true;
    m_writeBuffers.clear();
    // The buffers only point into the strings of m_inFlight, which therefore must stay unchanged
    // until onWritten.
    for (const std::string& frame : m_inFlight)
        m_writeBuffers.push_back(asio::buffer(frame));
    const size_t frames = m_inFlight.size();
    asio::async_write(m_socket, m_writeBuffers, tracked([this, frames](const asio::error_code& error, size_t written) {
                          onWritten(error, written, frames);
                      }));
}

void socket_base::onWritten(const asio::error_code& error, size_t written, size_t frames)
{
    m_writing = false;
    m_inFlight.clear();
    if (!error) {
        m_lastSend = m_settings.nowMs();
        m_lastSendTime = unixNow();
        m_sentMessages += frames;
        m_sentBytes += written;
        // Called directly with m_sendScheduled still set, so the chain goes on with whatever was
        // queued during the write.
        startSend();
        return;
    }
    // The batch is lost with the connection; the read side reports the break.
    if (m_started)
        unified_out::error_out("send msg error (%d %s)", error.value(), error.message().c_str());
    // The chain ends here, so the flag must drop or no later frame would ever be scheduled.
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_sendScheduled = false;
}

void socket_base::sendIdleFrame() { queueFrame(ext::packer::idleFrame()); }

bool socket_base::setTimer(timer::tid id, uint32_t intervalMs, timer::action act)
{
    // shared_from_this() requires the link to be owned by a shared_ptr, so timers cannot be set
    // from a constructor.
    return m_timers.set(id, intervalMs, std::move(act), shared_from_this());
}

// ---- start and transfer ----

bool socket_base::start()
{
    // While the delayed close is due the old socket is not yet closed, so a new start has to wait
    // for it.
    if (m_started || m_timers.isRunning(kDelayedCloseTimer) || m_io.stopped())
        return false;
    if (m_startCloseGuard.test_and_set())
        return false;
    // Raised before startLink, because a read may finish on another worker before startLink
    // returns, and onRead ignores reads while this is false.
    m_started = true;
    m_started = startLink();
    m_startCloseGuard.clear();
    return m_started;
}

void socket_base::beginTransfer()
{
    m_status = link_status::connected;
    // A close ends a pause of reading along with its timer.
    m_congested = false;
    m_establishTime = unixNow();
    // Must come before startReceive: a derived link installs its keys here, and the first body may
    // need them.
    onConnected();
    m_lastRecv = m_lastSend = m_settings.nowMs();
    if (!m_timers.isRunning(kIdleCheckTimer))
        setTimer(kIdleCheckTimer, kIdleIntervalMs, [this](timer::tid) { return checkIdle(); });
    startReceive();
}

bool socket_base::checkIdle()
{
    if (!isConnected())
        return true;
    int64_t now = m_settings.nowMs();
    // Checks come 10000 ms apart, so silence is noticed late: a peer last heard 1 ms after a check
    // shows 29999 ms at the third check after it and is reported at the fourth, after 39999 ms.
    if (now - m_lastRecv >= kSilenceLimitMs)
        return onPeerSilent();
    // Any finished write renews m_lastSend, so idle frames go out only on a link with nothing else
    // to send.
    if (!m_writing && now - m_lastSend >= kIdleSendMs)
        sendIdleFrame();
    return true;
}

// ---- receiving ----

void socket_base::startReceive()
{
    if (m_unpacker.roomSize() == 0) {
        unified_out::error_out("The unpacker returned an empty buffer, quit receiving!");
        return;
    }
    // The read fills the unpacker's own room, so the unpacker must not be reset before the read
    // has ended.
    m_socket.async_read_some(asio::buffer(m_unpacker.room(), m_unpacker.roomSize()),
                             tracked([this](const asio::error_code& error, size_t size) { onRead(error, size); }));
}

std::unique_ptr<recv_block> socket_base::spareBlock()
{
    {
        std::lock_guard<std::mutex> lock(m_recvMutex);
        if (!m_spareBlocks.empty()) {
            std::unique_ptr<recv_block> block = std::move(m_spareBlocks.back());
            m_spareBlocks.pop_back();
            return block;
        }
    }
    // Allocated outside the lock; blocks return to the spare list after dispatch, so this happens
    // only when all of them are in use.
    return std::make_unique<recv_block>();
}

void socket_base::onRead(const asio::error_code& error, size_t size)
{
    // A read that ends after close belongs to the connection being torn down.
    if (!m_started)
        return;
    if (error) {
        onRecvError(error);
        return;
    }
    m_lastRecv = m_settings.nowMs();
    m_lastRecvTime = unixNow();
    std::unique_ptr<recv_block> block = spareBlock();
    size_t idleFrames = 0;
    bool parsed = m_unpacker.parse(size, *block, idleFrames);
    // onIdleFrame may close the link, hence the test of m_started in each round.
    for (; idleFrames > 0 && m_started; --idleFrames)
        onIdleFrame();
    // Remembered now, because the block is moved away before the congestion test below needs the
    // answer.
    bool buffered = !block->bodies.empty();
    if (buffered) {
        m_receivedMessages += block->bodies.size();
        m_receivedBytes += block->bodyBytes;
        bufferBlock(std::move(block));
    } else {
        std::lock_guard<std::mutex> lock(m_recvMutex);
        m_spareBlocks.push_back(std::move(block));
    }
    // Bodies cut before the bad frame have been queued already and are still dispatched; only then
    // is the error raised.
    if (!parsed && m_started)
        onUnpackError();
    if (!m_started)
        return;
    // A full receive buffer pauses reading until the dispatch has caught up.
    if (buffered && receiveBufferFull()) {
        m_congested = true;
        // No read is outstanding during the pause, so the system's receive buffer fills and TCP
        // slows the peer down. The timer looks every 50 ms and starts the one next read itself.
        setTimer(kReceiveResumeTimer, kReceiveResumeMs, [this](timer::tid) {
            if (receiveBufferFull())
                return true;
            m_congested = false;
            if (m_started)
                startReceive();
            return false;
        });
        return;
    }
    startReceive();
}

bool socket_base::receiveBufferFull()
{
    std::lock_guard<std::mutex> lock(m_recvMutex);
    return m_recvBytes >= kMaxBufferedBytes;
}

void socket_base::bufferBlock(std::unique_ptr<recv_block> block)
{
    {
        std::lock_guard<std::mutex> lock(m_recvMutex);
        m_recvBytes += block->bodyBytes;
        m_recvBlocks.push_back(std::move(block));
        // One dispatchNext at a time is enough: it posts its own successor while blocks remain,
        // which also keeps them in arrival order.
        if (m_dispatching)
            return;
        m_dispatching = true;
    }
    // Counted before posting, so a close cannot see zero while the handler is still on its way.
    ++m_pending;
    asio::post(m_dispatchStrand, [this, self = shared_from_this()] {
        dispatchNext();
        --m_pending;
    });
}

void socket_base::dispatchNext()
{
    std::unique_ptr<recv_block> block;
    {
        std::lock_guard<std::mutex> lock(m_recvMutex);
        if (m_recvBlocks.empty()) {
            m_dispatching = false;
            return;
        }
        block = std::move(m_recvBlocks.front());
        m_recvBlocks.pop_front();
    }
    // Runs without m_recvMutex, so reads can queue further blocks while the messages are being
    // handled.
    dispatchBodies(*block);
    m_dispatchedMessages += block->bodies.size();
    {
        std::lock_guard<std::mutex> lock(m_recvMutex);
        // Counted out only now: while a block is handed over its bytes still
        // hold reading back.
        m_recvBytes -= block->bodyBytes;
        block->clear();
        m_spareBlocks.push_back(std::move(block));
        if (m_recvBlocks.empty()) {
            m_dispatching = false;
            return;
        }
    }
    // Posting instead of looping gives other handlers a turn after each block. The count goes from
    // 1 to 2 here and back to 1 when the current handler ends, so it does not touch zero between
    // blocks.
    ++m_pending;
    asio::post(m_dispatchStrand, [this, self = shared_from_this()] {
        dispatchNext();
        --m_pending;
    });
}

void socket_base::dispatchBodies(recv_block& block)
{
    handBodies(block, [this](uint8_t* body, uint32_t size) { onMessage(body, size); });
}

void socket_base::clearBuffers()
{
    // Needs a link without a running dispatch: a dispatchNext that finished afterwards would take
    // its bytes off a zeroed m_recvBytes and wrap it around.
    std::lock_guard<std::mutex> lock(m_recvMutex);
    for (auto& block : m_recvBlocks) {
        block->clear();
        m_spareBlocks.push_back(std::move(block));
    }
    m_recvBlocks.clear();
    m_recvBytes = 0;
    m_dispatching = false;
    m_congested = false;
}

// ---- shutting down ----

void socket_base::forceShutdown()
{
    if (status() == link_status::force_shutting_down)
        return;
    showInfo(linkHead(), "been shut down.");
    // A broken status is kept, so a lost connection stays distinguishable from one that was closed
    // on purpose.
    if (status() != link_status::broken)
        m_status = link_status::force_shutting_down;
    close();
}

void socket_base::gracefulShutdown(bool wait)
{
    if (!wait) {
        startGracefulShutdown(true);
        return;
    }
    // The posted handler refers to this local promise, which is valid because get() below waits
    // for it. A caller on the thread or strand that must run the handler would wait forever.
    std::promise<bool> begun;
    std::future<bool> waiting = begun.get_future();
    post([this, &begun] { begun.set_value(startGracefulShutdown(false)); });
    if (waiting.get())
        waitForGracefulShutdown();
}

bool socket_base::startGracefulShutdown(bool poll)
{
    link_status now = status();
    if (now == link_status::broken) {
        close();
        return false;
    }
    if (now != link_status::connected)
        return false;
    showInfo(linkHead(), "being shut down gracefully.");
    m_status = link_status::graceful_shutting_down;
    asio::error_code error;
    // Closes the sending half only, so the peer can still finish; its own close then arrives as a
    // read error in onRead.
    m_socket.shutdown(asio::socket_base::shutdown_send, error);
    if (error) {
        m_status = link_status::force_shutting_down;
        close();
        return false;
    }
    if (poll) {
        m_gracefulCountdown = kGracefulPolls;
        setTimer(kGracefulPollTimer, kGracefulPollMs, [this](timer::tid) { return pollGracefulShutdown(); });
    }
    return true;
}

bool socket_base::pollGracefulShutdown()
{
    if (status() != link_status::graceful_shutting_down)
        return false;
    // With 500 polls of 10 ms, the first 499 return true and the last one gives up after about 5
    // seconds.
    if (--m_gracefulCountdown > 0)
        return true;
    unified_out::info_out("failed to graceful shutdown within %d seconds", kGracefulPolls * int(kGracefulPollMs) / 1000);
    onShutdownError();
    return false;
}

void socket_base::waitForGracefulShutdown()
{
    for (int poll = 0; poll < kGracefulPolls; ++poll) {
        if (status() != link_status::graceful_shutting_down)
            return;
        std::this_thread::sleep_for(m_settings.realDuration(kGracefulPollMs));
    }
    if (status() != link_status::graceful_shutting_down)
        return;
    unified_out::info_out("failed to graceful shutdown within %d seconds", kGracefulPolls * int(kGracefulPollMs) / 1000);
    post([this] {
        // The status is read again because the peer may have finished between the last poll and
        // this handler.
        if (status() == link_status::graceful_shutting_down)
            m_status = link_status::force_shutting_down;
        close();
    });
}

void socket_base::close()
{
    // Only the first close gets through, and the guard keeps a start from running alongside it.
    if (!m_started || m_startCloseGuard.test_and_set())
        return;
    m_started = false;
    // Has to precede the delayed close timer set below, which it would otherwise stop.
    m_timers.stopAll();
    m_closeTime = unixNow();
    // Nothing queued for this connection may leave on the next one.
    closeSending();
    asio::error_code ignored;
    if (m_socket.is_open()) {
        m_socket.shutdown(asio::socket_base::shutdown_both, ignored);
        // Ends the outstanding read and write with an error; their handlers still run, and onRead
        // drops the result because m_started is false.
        m_socket.cancel(ignored);
    }
    if (m_io.stopped()) {
        // No handler can run any more: the close completes at once.
        m_socket.close(ignored);
        m_unpacker.reset();
        m_startCloseGuard.clear();
        onClose();
        afterClose();
        return;
    }
    // Set before the guard is released, as start() relies on this timer to see that a close is
    // unfinished.
    setTimer(kDelayedCloseTimer, kCloseDelayMs, [this](timer::tid) { return finishClose(); });
    m_startCloseGuard.clear();
}

bool socket_base::finishClose()
{
    // Pending handlers may still use the socket and the unpacker, so the close is tried again at
    // the next tick.
    if (m_pending.load() > 0) {
        m_timers.stopAll(kDelayedCloseTimer);
        return true;
    }
    asio::error_code ignored;
    m_socket.close(ignored);
    // Stopped before the hooks below, since start() refuses while this timer runs.
    m_timers.stop(kDelayedCloseTimer);
    m_unpacker.reset();
    onClose();
    afterClose();
    return false;
}

void socket_base::onClose()
{
    m_status = link_status::broken;
    unified_out::info_out("on_close()");
}

void socket_base::resetLink()
{
    // A delayed close cut short here still reports onClose, but not afterClose.
    if (m_timers.isRunning(kDelayedCloseTimer)) {
        m_timers.stopAll();
        onClose();
    }
    m_timers.stopAll();
    m_status = link_status::broken;
    asio::error_code ignored;
    m_socket.close(ignored);
    m_unpacker.reset();
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_sendOpen = false;
        // Unlike closeSending, this also drops the scheduling flag, so no startSend or write may
        // be outstanding when the link is reset.
        m_sendScheduled = false;
        m_sendKey = KeyStream();
        m_sendQueue.clear();
        m_sendBytes = 0;
    }
    clearBuffers();
    m_receiveKey = KeyStream();
    m_inFlight.clear();
    m_writing = false;
    m_lastSend = m_lastRecv = 0;
    m_establishTime = m_lastSendTime = m_lastRecvTime = m_closeTime = 0;
    m_sentMessages = m_sentBytes = m_receivedMessages = m_receivedBytes = m_dispatchedMessages = 0;
}

// ---- log lines ----

std::string socket_base::endpointsText() const
{
    // The error_code overloads keep an unconnected socket from throwing. The text is then empty
    // and the callers log nothing, which is why shutdowns are logged before the socket is closed.
    asio::error_code localError, remoteError;
    auto local = m_socket.local_endpoint(localError);
    auto remote = m_socket.remote_endpoint(remoteError);
    if (localError || remoteError)
        return std::string();
    return local.address().to_string() + ":" + std::to_string(local.port()) + " " + remote.address().to_string() +
           ":" + std::to_string(remote.port());
}

void socket_base::showInfo(const char* head, const char* tail) const
{
    std::string endpoints = endpointsText();
    if (!endpoints.empty())
        unified_out::info_out("%s (%s) %s", head, endpoints.c_str(), tail);
}

void socket_base::showError(const char* head, const asio::error_code& error) const
{
    std::string endpoints = endpointsText();
    if (!endpoints.empty())
        unified_out::info_out("%s (%s) %s (%d %s)", head, endpoints.c_str(), "broken/been shut down", error.value(),
                              error.message().c_str());
}

}  // namespace sockfw::tcp
