#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace os {

// One message from one program to another: a window message (its number,
// no bytes) or copy data (a data word and the bytes).
struct ChannelMessage {
    enum class Kind : std::uint32_t {
        Window = 1,
        CopyData = 2,
    };

    Kind kind = Kind::Window;
    std::uint32_t id = 0; // the window message's number, or the data word
    std::string bytes;
};

// The way messages pass between the programs of one user: each program
// that receives listens on a Unix socket named after its window class in the
// user's runtime folder ($XDG_RUNTIME_DIR, else a folder of the user's own
// under the temporary folder, mode 0700). A window "exists" when its socket
// answers.
//
// One message per connection, in host byte order: kind (32 bits), id (32
// bits), byte count (32 bits), the bytes; the receiver answers with one
// signed 64-bit value once its handler has run. Window messages carry no
// bytes; copy data at most MAX_BYTES.
//
// The receiving half does all its work in poll(), on the thread that calls
// it (the program's main thread): it never blocks, and it hears only
// processes of its own user.
class MessageChannel {
public:
    using Handler = std::function<std::int64_t(const ChannelMessage& message)>;

    static constexpr std::uint32_t MAX_BYTES = 64 * 1024;
    // Senders whose message has not arrived whole yet; beyond this the
    // oldest is dropped.
    static constexpr std::size_t MAX_PENDING = 16;

    MessageChannel();
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Starts listening for the window class. False when the runtime folder
    // cannot be had, or another live receiver of that class answers; a
    // socket left behind by a receiver that ended is replaced.
    bool open(const std::string& windowClass, Handler handler);
    // Stops listening and removes the socket.
    void close();
    bool isOpen() const { return m_listener >= 0; }
    // The listening socket, for a loop that waits on it; -1 when closed.
    int fd() const { return m_listener; }
    // Every socket poll() reads: the listening one and the senders' whose
    // messages have not all come; nothing when closed.
    void addDescriptors(std::vector<int>& descriptors) const;

    // Takes in the senders that wait and hands every message that has
    // arrived whole to the handler, answering its sender.
    void poll();

    // The user whose processes are heard; the process's own user by default.
    void setTrustedUser(unsigned int uid) { m_trustedUser = uid; }

    // Whether a receiver of the window class answers.
    static bool exists(const std::string& windowClass);
    // Hands the message over without waiting for the receiver to handle it.
    static bool post(const std::string& windowClass, const ChannelMessage& message);
    // Hands the message over and waits (at most timeoutMs) for the answer.
    // Never to the program's own channel from the thread that polls it: it
    // would wait for itself.
    static bool send(const std::string& windowClass, const ChannelMessage& message, std::int64_t* answer,
                     int timeoutMs = 5000);

    // The socket's path for the window class; empty when the runtime folder
    // cannot be had or the class is no plain name.
    static std::string socketPath(const std::string& windowClass);

private:
    struct Pending {
        int fd;
        std::string received;
    };

    void acceptSenders();
    // Reads what the sender has written; true when the connection is done
    // with (answered or dropped) and must be closed.
    bool serve(Pending& pending);

    int m_listener = -1;
    std::string m_path;
    Handler m_handler;
    unsigned int m_trustedUser;
    std::vector<Pending> m_pending;
};

} // namespace os
