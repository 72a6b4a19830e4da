// The server half under 200 simultaneous clients, with the gateway peer of
// the tests: how long 200 clients take to connect and learn their keys, and
// how many requests and answers per second pass while all 200 talk at once.
//
//   scripts/bench netcore_server_bench
#include "LinkTestKit.h"
#include "netcore/kx_client_socket.h"
#include "netcore/st_listen_server.h"
#include "peers/GatewayPeer.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr int kClients = 200;

GatewayPeer::Options peerOptions()
{
    GatewayPeer::Options options;
    options.maxClients = 256;
    return options;
}

std::vector<ClientBase*> connectAll(uint16_t port, PacketMgrBase<MsgPacket>* manager)
{
    std::vector<ClientBase*> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(NetCoreMgr::CreateClinetSocket("127.0.0.1", port, kQuoteTag, manager, true, false));
    return clients;
}

void freeAll(LogCapture& log, std::vector<ClientBase*>& clients)
{
    const size_t freed = countLines(log, "Free socket:");
    for (ClientBase* client : clients)
        NetCoreMgr::FreeClientSocket(client);
    waitForLine(log, "Free socket:", freed + clients.size());
    clients.clear();
}

// Waits until `count` more messages of the command have come out of the queue.
bool drain(PacketMgrBase<MsgPacket>& manager, uint16_t command, size_t count)
{
    size_t seen = 0;
    return waitUntil(
        [&] {
            while (MsgPacket* packet = manager.popRecvPacket()) {
                if (packet->getCmd() == command || (packet->getCmd() == kQuoteTag && packet->peekUInt16(2) == command))
                    ++seen;
                manager.freePacket(packet);
            }
            return seen >= count;
        },
        std::chrono::seconds(60));
}

void ConnectAndLearnKeys(benchmark::State& state)
{
    LogCapture log(SOCKET_LOG_ALARM);
    GatewayPeer peer(peerOptions());
    std::unique_ptr<PacketMgrBase<MsgPacket>> manager(&NetCoreMgr::CreatePacketMgr());
    for (auto _ : state) {
        std::vector<ClientBase*> clients = connectAll(peer.port(), manager.get());
        // Status 2 of every client: the key arrived.
        if (!drain(*manager, eSocketEvent_on_got_key, kClients)) {
            state.SkipWithError("not every client got its key");
            return;
        }
        state.PauseTiming();
        freeAll(log, clients);
        manager->clearAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kClients);
}

void RequestsAndAnswers(benchmark::State& state)
{
    const int perClient = int(state.range(0));
    LogCapture log(SOCKET_LOG_ALARM);
    GatewayPeer peer(peerOptions());
    peer.onCommand(800, [](GatewayPeer& self, uint64_t link, MsgPacket& request) {
        std::string text;
        request.readString(text);
        self.send(link, makeMessage(801, text));
    });
    std::unique_ptr<PacketMgrBase<MsgPacket>> manager(&NetCoreMgr::CreatePacketMgr());
    std::vector<ClientBase*> clients = connectAll(peer.port(), manager.get());
    if (!drain(*manager, eSocketEvent_on_got_key, kClients)) {
        state.SkipWithError("not every client got its key");
        freeAll(log, clients);
        return;
    }
    const MsgPacket request = makeMessage(800, "XAUUSD.GOODS,XAGUSD.GOODS,USOIL.GOODS");
    for (auto _ : state) {
        // Two threads send for all clients at once.
        auto send = [&](size_t first) {
            for (int n = 0; n < perClient; ++n) {
                for (size_t i = first; i < clients.size(); i += 2)
                    clients[i]->sendBlocking(request);
            }
        };
        std::thread other(send, 1);
        send(0);
        other.join();
        if (!drain(*manager, 801, size_t(kClients) * size_t(perClient))) {
            state.SkipWithError("answers were lost");
            break;
        }
    }
    // A request and its answer per item.
    state.SetItemsProcessed(int64_t(state.iterations()) * kClients * perClient * 2);
    freeAll(log, clients);
}

BENCHMARK(ConnectAndLearnKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RequestsAndAnswers)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
