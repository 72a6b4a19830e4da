// A page of 100 tickets into a store of 10,000, the history list rebuilt.
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"

#include <benchmark/benchmark.h>

namespace {

DemoOrderReport closedTicket(int id)
{
    DemoOrderReport r;
    r.orderId = std::to_string(id);
    r.code = "XAUUSD";
    r.exchange = "GOODS";
    r.price = 2000;
    r.hands = 1;
    r.status = '6';
    r.orderTime = 1700000000000 + int64_t(id) * 600000;
    r.closeTime = r.orderTime + 60000;
    r.valueE = 100;
    return r;
}

void PageIntoLargeStore(benchmark::State& state)
{
    OrderRecordManager* store = OrderRecordManager::getInstance();
    store->resetForTests();
    // Nothing listens: the announcements are held throughout.
    store->setEventsHeld(true);
    for (int id = 0; id < 10000; ++id)
        store->deaWithHistoryOrder(7, closedTicket(id));
    store->getHistoryList(0, true);
    int next = 10000;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            store->deaWithHistoryOrder(7, closedTicket(next++));
        benchmark::DoNotOptimize(store->getHistoryList(0, true).size());
    }
    store->resetForTests();
}
BENCHMARK(PageIntoLargeStore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
