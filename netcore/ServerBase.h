#pragma once

#include <cstdint>

class MsgPacket;

// The gateway side of the protocol, created by NetCoreMgr::CreateServer.
// Deleting it stops listening and closes every link.
class ServerBase {
public:
    virtual ~ServerBase() = default;

    // Closes every link still waiting for its login after more than `seconds`
    // (link time); returns how many.
    virtual unsigned CheckUnloginSocketTimeOut(unsigned seconds) = 0;
    virtual void force_shutdown_client(uint64_t id) = 0;
    // False when no such link exists or the link refused the message.
    virtual bool sendToClient(uint64_t id, const MsgPacket& packet) = 0;
    // To every link that is logged in or needs no login.
    virtual void broadcast(const MsgPacket& packet) = 0;
};
