// Messages per second from the gateway peer through framing, scrambling,
// the client link's unpacking and unscrambling and the packet queue to a
// thread that drains it.
#include "LinkTestKit.h"
#include "peers/GatewayPeer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

void PeerToQueue(benchmark::State& state)
{
    const uint32_t bodySize = uint32_t(state.range(0));
    const uint64_t batch = 10000;
    LogCapture log(SOCKET_LOG_ALARM);
    std::unique_ptr<PacketMgrBase<MsgPacket>> manager(&NetCoreMgr::CreatePacketMgr());
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    QueueWatch watch(*manager);
    if (!watch.waitForStatuses(kQuoteTag, {1, 2})) {
        state.SkipWithError("the client did not connect");
        return;
    }
    const uint64_t link = peer.lastAccepted();

    std::atomic<uint64_t> drained{0};
    std::atomic<bool> draining{true};
    std::thread drainer([&] {
        while (draining) {
            MsgPacket* packet = manager->popRecvPacket();
            if (packet == nullptr) {
                std::this_thread::yield();
                continue;
            }
            drained.fetch_add(1, std::memory_order_relaxed);
            manager->freePacket(packet);
        }
    });

    MsgPacket message;
    message.resetCmd16(600);
    std::string filler(bodySize - 2, 'b');
    message.writeBytes(filler.data(), uint32_t(filler.size()));
    uint64_t target = 0;
    for (auto _ : state) {
        target += batch;
        for (uint64_t sent = 0; sent < batch;) {
            if (peer.send(link, message))
                ++sent;
            else
                std::this_thread::yield();
        }
        while (drained.load(std::memory_order_relaxed) < target)
            std::this_thread::yield();
    }
    draining = false;
    drainer.join();
    state.SetItemsProcessed(int64_t(state.iterations() * batch));
    state.SetBytesProcessed(int64_t(state.iterations() * batch * bodySize));
}

BENCHMARK(PeerToQueue)->Arg(40)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
