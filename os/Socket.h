#pragma once

#include <cstddef>

namespace os {

// Sends bytes on a connected stream socket without raising a signal when the
// other end has gone; the number of bytes sent, -1 on failure.
long socketSend(int socket, const void* data, size_t length);

// Receives up to `length` bytes, carrying on when a signal interrupts the
// wait; 0 when the other end has closed, -1 on failure.
long socketReceive(int socket, void* data, size_t length);

void socketClose(int socket);

}  // namespace os
