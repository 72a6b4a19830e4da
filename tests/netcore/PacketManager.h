#pragma once

#include "netcore/NetCoreMgr.h"

#include <memory>

// A packet manager of the test's own, freed with the test.
inline std::unique_ptr<PacketMgrBase<MsgPacket>> makeManager()
{
    return std::unique_ptr<PacketMgrBase<MsgPacket>>(&NetCoreMgr::CreatePacketMgr());
}
