/*
 * Creates the packet manager, client links and gateway server behind their interfaces, and tears
 * client links down. A client link is configured in full before its worker thread starts. Freeing
 * one first cuts it off from its packet manager on the caller's thread, then hands the service to
 * a detached thread that stops and deletes it.
 */
#include "netcore/NetCoreMgr.h"

#include "netcore/CPacketMgr.h"
#include "netcore/client_socket_service.h"
#include "netcore/st_listen_server.h"
#include "netcore/unified_out.h"
#include "os/SignalStack.h"

#include <thread>

PacketMgrBase<MsgPacket>& NetCoreMgr::CreatePacketMgr() { return *new CPacketMgr<MsgPacket>(); }

ClientBase* NetCoreMgr::CreateClinetSocket(const std::string& host, int port, uint16_t tag,
                                           PacketMgrBase<MsgPacket>* packetManager, bool encrypt, bool needLogin,
                                           const LinkSettings& settings)
{
    auto* service = new client_socket_service(settings);
    service->link().setServerAddress(host, port);
    service->link().setPacketMgr(packetManager);
    service->setTag(tag);
    service->setScramble(encrypt);
    service->setLoginRequired(needLogin);
    unified_out::debug_out("client[%s:%d] started with thread:%d", host.c_str(), port, 1);
    service->start_service(1);
    return service;
}

void NetCoreMgr::FreeClientSocket(ClientBase* client)
{
    // A null client gives null here too, and freeing it does nothing.
    auto* service = dynamic_cast<client_socket_service*>(client);
    if (service == nullptr)
        return;
    service->link().setPacketMgr(nullptr);
    std::thread([service] {
        os::useSignalStack();
        // Read before the delete; afterwards the log uses only the pointer's value, not the
        // object.
        unsigned tag = service->getTag();
        service->stop();
        delete service;
        unified_out::alarm_out("Free socket: %p, tag:%u", static_cast<void*>(service), tag);
    }).detach();
}

ServerBase* NetCoreMgr::CreateServer(const std::string& host, uint16_t port, PacketMgrBase<MsgPacket>* packetManager,
                                     unsigned maxClients, bool encrypt, bool needLogin, const LinkSettings& settings)
{
    auto* server = new st_listen_server(settings, packetManager, maxClients, encrypt, needLogin);
    server->open(host, port);
    return server;
}
