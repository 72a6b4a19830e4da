#pragma once

// A loopback port for a peer that a test starts.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <set>

// A loopback port that was free a moment ago. The kernel may hand the same
// ephemeral port to two binds in a row once the first socket is closed, so a
// peer asking for its three ports could get one twice: a port this process
// was already given is never given again.
inline uint16_t freePort()
{
    static std::set<uint16_t> given;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        uint16_t port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        if (port != 0 && given.insert(port).second)
            return port;
    }
    return 0;
}
