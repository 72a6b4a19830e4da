#include "netcore/NetCoreMgr.h"

#include "netcore/CPacketMgr.h"

PacketMgrBase<MsgPacket>& NetCoreMgr::CreatePacketMgr() { return *new CPacketMgr<MsgPacket>(); }
