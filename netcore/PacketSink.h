#pragma once

#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"

#include <cstdint>
#include <mutex>
#include <string>

// A link's way into the application's packet queue. The link's worker pushes
// through it; the application's thread may detach the queue or mute data at
// any time, and once that call returns nothing more arrives: every push holds
// the sink's lock from taking a pool packet to queueing it.
class PacketSink {
public:
    void attach(PacketMgrBase<MsgPacket>* manager);
    // While muted, received bodies are dropped; statuses still pass.
    void muteData(bool muted);

    // A status message: the tag as command, the status, then the address
    // text when given; the source id is the tag.
    void pushStatus(uint16_t tag, uint16_t status, const std::string* address = nullptr);
    // A received body (at least 2 bytes) as a data message. False when no
    // queue is attached (the caller may log the size instead).
    bool pushData(const uint8_t* body, uint32_t size, uint64_t sourceId);

private:
    std::mutex m_mutex;
    PacketMgrBase<MsgPacket>* m_manager = nullptr;
    bool m_dataMuted = false;
};
