// quorvan_channel_sender CLASS exists
// quorvan_channel_sender CLASS post|send window|copy ID [BYTES]
// Exits 0 when the window exists or the message was handed over (send:
// answered, the answer printed on standard output), else 1.

#include "os/MessageChannel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[2], "exists") == 0)
        return os::MessageChannel::exists(argv[1]) ? 0 : 1;
    if (argc < 5 || argc > 6)
        return 2;
    os::ChannelMessage message;
    message.kind = std::strcmp(argv[3], "copy") == 0 ? os::ChannelMessage::Kind::CopyData
                                                      : os::ChannelMessage::Kind::Window;
    message.id = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    if (argc == 6)
        message.bytes = argv[5];
    if (std::strcmp(argv[2], "post") == 0)
        return os::MessageChannel::post(argv[1], message) ? 0 : 1;
    std::int64_t answer = 0;
    if (!os::MessageChannel::send(argv[1], message, &answer, 10000))
        return 1;
    std::printf("%lld\n", static_cast<long long>(answer));
    return 0;
}
