#pragma once

#include <cstdint>
#include <string>

class MsgPacket;

// A client link as the application sees it. Created by
// NetCoreMgr::CreateClinetSocket, freed only by NetCoreMgr::FreeClientSocket.
class ClientBase {
public:
    // Both sends scramble and queue a copy of the body (the caller's packet
    // stays as it is) and report whether it was queued: a packet with a field
    // that could not be written, an empty one, one longer than a frame, or one
    // sent while the link cannot send (not connected, or waiting for its link
    // key) is refused. sendDirect also refuses while the send queue is full;
    // sendBlocking waits then, as long as the link stays connected.
    virtual bool sendDirect(const MsgPacket& packet) = 0;
    virtual bool sendBlocking(const MsgPacket& packet) = 0;
    // Points the link at a new address and reconnects; the data messages that
    // follow come from the new connection.
    virtual void restart(const std::string& host, int port) = 0;
    virtual bool isConnected() = 0;
    virtual void setTag(uint16_t tag) = 0;
    virtual uint16_t getTag() = 0;
    // Stops reconnecting, closes the link and ends its worker thread.
    virtual void stop() = 0;
    // Sends a connection check; no reply within 3 s reconnects the link.
    virtual void checkConnection() = 0;

protected:
    ClientBase() = default;
    ClientBase(const ClientBase&) = default;
    ClientBase& operator=(const ClientBase&) = default;
    ~ClientBase() = default;
};
