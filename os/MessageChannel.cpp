/*
 * Carries one message per connection between processes over a Unix stream socket. On the sending
 * side, exists, post and send connect through connectTo; post and send go through deliver, which
 * checks and writes a frame, and send then reads the answer. On the receiving side, open binds the
 * listener and poll accepts senders into m_pending, then runs serve on them until a frame is whole
 * and its handler has run. Sockets are non-blocking on both sides: senders wait in waitFor against
 * a deadline, while the receiver keeps partial frames in m_pending for the next poll.
 */
#include "os/MessageChannel.h"

#include "os/Folders.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace os {

namespace {

// Twelve bytes: kind at offset 0, id at 4, size at 8. readHeader and deliver both spell out these
// offsets, so a new field means changing all three places.
constexpr std::size_t HEADER_SIZE = 3 * sizeof(std::uint32_t);
constexpr int BACKLOG = 16;

struct Header {
    std::uint32_t kind;
    std::uint32_t id;
    std::uint32_t size;
};

// Both ends apply this check: deliver before connecting, serve before it waits for the bytes. An
// unknown kind matches no case and falls through to false.
bool validHeader(const Header& header)
{
    switch (static_cast<ChannelMessage::Kind>(header.kind)) {
    case ChannelMessage::Kind::Window: return header.size == 0;
    case ChannelMessage::Kind::CopyData: return header.size <= MessageChannel::MAX_BYTES;
    }
    return false;
}

// Needs at least HEADER_SIZE bytes. Copying field by field avoids reading integers from an address
// that may not be aligned for them.
Header readHeader(const std::string& bytes)
{
    Header header;
    std::memcpy(&header.kind, bytes.data(), sizeof header.kind);
    std::memcpy(&header.id, bytes.data() + 4, sizeof header.id);
    std::memcpy(&header.size, bytes.data() + 8, sizeof header.size);
    return header;
}

bool makeAddress(const std::string& path, sockaddr_un* address)
{
    // An empty path is how socketPath reports failure, so its callers fail here without a test of
    // their own. The length must stay below the array's size, because the zeroing below then
    // leaves the terminating null in place.
    if (path.empty() || path.size() >= sizeof address->sun_path)
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.data(), path.size());
    return true;
}

long long nowMs()
{
    // The monotonic clock keeps deadlines right when the system time is set. For example, 12 s and
    // 345678901 ns give 12345.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits for the event until the deadline; false when it did not come.
bool waitFor(int fd, short event, long long deadline)
{
    for (;;) {
        // Recomputed on each turn, so a wait interrupted by signals does not start its full time
        // again. With 0 ms left the socket is still polled once, without waiting.
        const long long left = deadline - nowMs();
        if (left < 0)
            return false;
        pollfd entry{fd, event, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        // An error or hang-up also counts as ready; the send or recv that follows in transfer then
        // reports it.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A connection to the receiver at the path; -1 when none answers.
int connectTo(const std::string& path)
{
    sockaddr_un address;
    if (!makeAddress(path, &address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends (or receives) the whole block before the deadline; false when the
// other side went away or the time ran out.
bool transfer(int fd, char* data, std::size_t size, bool sending, long long deadline)
{
    std::size_t done = 0;
    // The socket is tried first and waited for only when it would block, so the deadline plays no
    // part while bytes keep moving. A stream may take or give fewer bytes than asked, hence the
    // running count.
    while (done < size) {
        const ssize_t n = sending ? ::send(fd, data + done, size - done, MSG_NOSIGNAL)
                                  : ::recv(fd, data + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, sending ? POLLOUT : POLLIN, deadline))
                return false;
        } else {
            return false; // the other side went away (or refused the sender)
        }
    }
    return true;
}

// Connects and writes the whole message; -1 when that fails.
int deliver(const std::string& windowClass, const ChannelMessage& message, long long deadline)
{
    // The clamp keeps a huge size from wrapping round to a small, valid-looking one when narrowed
    // to 32 bits; the MAX_BYTES test below then refuses it. A Window message with bytes is refused
    // by validHeader.
    const Header header{static_cast<std::uint32_t>(message.kind), message.id,
                        static_cast<std::uint32_t>(std::min<std::size_t>(message.bytes.size(), UINT32_MAX))};
    if (message.bytes.size() > MessageChannel::MAX_BYTES || !validHeader(header))
        return -1;
    const int fd = connectTo(MessageChannel::socketPath(windowClass));
    if (fd < 0)
        return -1;
    std::string frame(HEADER_SIZE, '\0');
    std::memcpy(&frame[0], &header.kind, 4);
    std::memcpy(&frame[4], &header.id, 4);
    std::memcpy(&frame[8], &header.size, 4);
    frame += message.bytes;
    if (!transfer(fd, &frame[0], frame.size(), true, deadline)) {
        ::close(fd);
        return -1;
    }
    // The connection stays open and now belongs to the caller: post closes it at once, send reads
    // the answer from it first.
    return fd;
}

} // namespace

MessageChannel::MessageChannel()
    : m_trustedUser(geteuid())
{
}

MessageChannel::~MessageChannel()
{
    close();
}

std::string MessageChannel::socketPath(const std::string& windowClass)
{
    if (!isPlainName(windowClass))
        return {};
    const std::string folder = runtimeFolder();
    return folder.empty() ? std::string() : folder + windowClass + ".socket";
}

bool MessageChannel::open(const std::string& windowClass, Handler handler)
{
    close();
    const std::string path = socketPath(windowClass);
    sockaddr_un address;
    if (!makeAddress(path, &address))
        return false;
    struct stat info;
    // lstat does not follow a symbolic link, so a link at this path counts as another program's
    // file and makes open fail.
    if (lstat(path.c_str(), &info) == 0) {
        // Another program's file is never removed; a live receiver neither.
        if (!S_ISSOCK(info.st_mode) || exists(windowClass))
            return false;
        unlink(path.c_str());
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, BACKLOG) != 0) {
        ::close(fd);
        return false;
    }
    // Members are set only once bind and listen have succeeded, so after a failure the channel
    // stays closed and close() has no path to unlink.
    m_listener = fd;
    m_path = path;
    m_handler = std::move(handler);
    return true;
}

void MessageChannel::close()
{
    // Safe to repeat: a second call finds no senders and no listener. m_handler is left alone, so
    // a handler that closes its own channel is not destroyed while it runs.
    for (Pending& pending : m_pending)
        ::close(pending.fd);
    m_pending.clear();
    if (m_listener < 0)
        return;
    ::close(m_listener);
    m_listener = -1;
    unlink(m_path.c_str());
    m_path.clear();
}

void MessageChannel::addDescriptors(std::vector<int>& descriptors) const
{
    if (m_listener < 0)
        return;
    descriptors.push_back(m_listener);
    for (const Pending& pending : m_pending)
        descriptors.push_back(pending.fd);
}

void MessageChannel::poll()
{
    if (m_listener < 0)
        return;
    acceptSenders();
    // A handler may poll again or close the channel: it sees only senders
    // that arrive meanwhile.
    std::vector<Pending> serving;
    // Taking the list out of the member keeps the loop valid when a handler calls poll() or
    // close(), both of which change m_pending.
    serving.swap(m_pending);
    std::vector<Pending> waiting;
    for (Pending& pending : serving) {
        if (serve(pending))
            ::close(pending.fd);
        else
            waiting.push_back(std::move(pending));
    }
    // A handler closed the channel. close() could not see the senders held in the local list, so
    // they are closed here.
    if (m_listener < 0) {
        for (Pending& pending : waiting)
            ::close(pending.fd);
        return;
    }
    // Senders accepted during the handlers go behind the older ones, which keeps the front of
    // m_pending the oldest, as acceptSenders expects when it drops one.
    waiting.insert(waiting.end(), std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.end()));
    m_pending.swap(waiting);
}

void MessageChannel::acceptSenders()
{
    for (;;) {
        // Accepts until the queue is empty. The listener must be non-blocking, or the last turn
        // would hang the thread in poll().
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ucred credentials{};
        socklen_t length = sizeof credentials;
        // The kernel supplies these credentials, not the sender, so another user's process is
        // turned away before any of its bytes are read.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials ||
            credentials.uid != m_trustedUser) {
            ::close(fd);
            continue;
        }
        if (m_pending.size() >= MAX_PENDING) {
            ::close(m_pending.front().fd);
            m_pending.erase(m_pending.begin());
        }
        m_pending.push_back(Pending{fd, {}});
    }
}

bool MessageChannel::serve(Pending& pending)
{
    std::string& received = pending.received;
    // The total is worked out again from what is already stored, since a frame may take several
    // polls. A stored header was checked when it became complete, so its size can be used here.
    std::size_t wanted = HEADER_SIZE;
    if (received.size() >= HEADER_SIZE)
        wanted += readHeader(received).size;
    while (received.size() < wanted) {
        char buffer[4096];
        // Never reads past the current goal, so the size stops at exactly HEADER_SIZE once and the
        // test below catches it. A copy of 5000 bytes reads 12 first, then raises the goal to
        // 5012.
        const ssize_t n = ::recv(pending.fd, buffer, std::min(sizeof buffer, wanted - received.size()), 0);
        if (n == 0)
            return true; // the sender left before its message was whole
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // With nothing more to read for now the sender is kept for the next poll; any other
            // error drops it.
            return errno != EAGAIN && errno != EWOULDBLOCK;
        }
        received.append(buffer, static_cast<std::size_t>(n));
        if (received.size() == HEADER_SIZE) {
            const Header header = readHeader(received);
            if (!validHeader(header))
                return true;
            wanted += header.size;
        }
    }
    const Header header = readHeader(received);
    ChannelMessage message;
    message.kind = static_cast<ChannelMessage::Kind>(header.kind);
    message.id = header.id;
    message.bytes = received.substr(HEADER_SIZE);
    // The answer's result is ignored and the send cannot block: a sender that used post has
    // usually closed its end already.
    const std::int64_t answer = m_handler ? m_handler(message) : 0;
    ::send(pending.fd, &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
    return true;
}

bool MessageChannel::exists(const std::string& windowClass)
{
    // The probe connects and leaves without sending; the receiver's serve reads end of stream and
    // drops it without calling the handler.
    const int fd = connectTo(socketPath(windowClass));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool MessageChannel::post(const std::string& windowClass, const ChannelMessage& message)
{
    // With the present moment as deadline, a message the socket will not take at once fails
    // instead of waiting. Bytes already written stay readable for the receiver after the close
    // below.
    const int fd = deliver(windowClass, message, nowMs());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool MessageChannel::send(const std::string& windowClass, const ChannelMessage& message, std::int64_t* answer,
                          int timeoutMs)
{
    // One deadline covers both writing the message and waiting for the answer. The caller's answer
    // is written only when all eight bytes have come.
    const long long deadline = nowMs() + timeoutMs;
    const int fd = deliver(windowClass, message, deadline);
    if (fd < 0)
        return false;
    std::int64_t value = 0;
    const bool answered = transfer(fd, reinterpret_cast<char*>(&value), sizeof value, false, deadline);
    ::close(fd);
    if (answered && answer)
        *answer = value;
    return answered;
}

} // namespace os
