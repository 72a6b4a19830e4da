#pragma once

#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"

// The network core's entry points.
class NetCoreMgr {
public:
    // A new, empty packet manager; the caller owns it (delete through the
    // interface).
    static PacketMgrBase<MsgPacket>& CreatePacketMgr();
};
