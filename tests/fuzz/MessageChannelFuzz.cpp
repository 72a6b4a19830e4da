// The channel between the user's programs: whatever a sender writes on one
// connection reaches the receiving half, which must answer or drop it
// without blocking.
#include "FuzzHome.h"

#include "os/MessageChannel.h"

#include <cstdint>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static os::MessageChannel* channel = [] {
        fuzzHome();
        auto* opened = new os::MessageChannel();
        opened->open("QuorvanFuzz", [](const os::ChannelMessage& message) {
            return std::int64_t(message.bytes.size());
        });
        return opened;
    }();
    static const std::string path = os::MessageChannel::socketPath("QuorvanFuzz");
    int sender = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        size_t sent = 0;
        while (sent < size) {
            const ssize_t n = send(sender, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        shutdown(sender, SHUT_WR);
        for (int i = 0; i < 4; ++i)
            channel->poll();
    }
    close(sender);
    channel->poll();
    return 0;
}
