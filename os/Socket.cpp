/*
 * Wraps the stream socket calls. socketSend may take fewer bytes than given, so a caller with more
 * to send has to continue from the returned count.
 */
#include "os/Socket.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace os {

long socketSend(int socket, const void* data, size_t length) { return send(socket, data, length, MSG_NOSIGNAL); }

long socketReceive(int socket, void* data, size_t length)
{
    for (;;) {
        ssize_t received = recv(socket, data, length, 0);
        if (received >= 0 || errno != EINTR)
            return received;
    }
}

void socketClose(int socket) { close(socket); }

}  // namespace os
