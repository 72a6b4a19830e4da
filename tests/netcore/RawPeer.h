#pragma once

// A bare TCP listener on 127.0.0.1 for tests that need a peer that does not
// follow the protocol: it accepts when asked and reads, writes or closes
// only when told, so that a link's buffers can be filled.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

class RawPeer {
public:
    RawPeer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A small window: a peer that does not read holds a sender back soon.
        const int window = 8192;
        setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 16) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~RawPeer()
    {
        closeConnection();
        close(m_listener);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    uint16_t port() const { return m_port; }

    // Waits up to 10 s for the next connection; false when none came.
    bool accept()
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1)
            return false;
        closeConnection();
        m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_connection >= 0;
    }

    // Reads what has arrived, waiting up to `limit` for the first byte; the
    // number of bytes read.
    size_t read(std::chrono::milliseconds limit = std::chrono::milliseconds(100))
    {
        pollfd waiting{m_connection, POLLIN, 0};
        if (poll(&waiting, 1, int(limit.count())) != 1)
            return 0;
        char block[65536];
        const ssize_t n = recv(m_connection, block, sizeof block, MSG_DONTWAIT);
        return n > 0 ? size_t(n) : 0;
    }

    bool write(const std::string& bytes)
    {
        return send(m_connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    void closeConnection()
    {
        if (m_connection >= 0)
            close(m_connection);
        m_connection = -1;
    }

private:
    int m_listener = -1;
    int m_connection = -1;
    uint16_t m_port = 0;
};
