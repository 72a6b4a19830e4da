#pragma once

#include "netcore/ClientBase.h"
#include "netcore/LinkSettings.h"
#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"
#include "netcore/ServerBase.h"

#include <cstdint>
#include <string>

// The network core's entry points.
class NetCoreMgr {
public:
    // A new, empty packet manager; the caller owns it (delete through the
    // interface).
    static PacketMgrBase<MsgPacket>& CreatePacketMgr();

    // A client link to host:port (numeric address; the low 16 bits of port)
    // with its own worker thread. It connects about 50 ms later, reconnects
    // after every loss, and queues every received body (source id = tag) and
    // every status change (command = tag) into packetManager, which may be
    // null. encrypt: scramble with the link key that the gateway sends first;
    // needLogin: send the login digest. Never null.
    static ClientBase* CreateClinetSocket(const std::string& host, int port, uint16_t tag,
                                          PacketMgrBase<MsgPacket>* packetManager, bool encrypt, bool needLogin,
                                          const LinkSettings& settings = LinkSettings());
    // Detaches the client from its packet manager at once (nothing more
    // reaches it after the return) and stops and deletes it on a thread of its
    // own. The caller must not touch the client again.
    static void FreeClientSocket(ClientBase* client);

    // A listening gateway server (empty host: any IPv4 address). Delete it to
    // stop it.
    static ServerBase* CreateServer(const std::string& host, uint16_t port, PacketMgrBase<MsgPacket>* packetManager,
                                    unsigned maxClients, bool encrypt, bool needLogin,
                                    const LinkSettings& settings = LinkSettings());
};
