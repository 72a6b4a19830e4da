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

// A store of 10,000 closed tickets with its history list built, made anew
// (outside the measure) before every page, so that each page meets the
// same store. Argument 0: pages of tickets later than those kept (new
// closes); 1: pages of older ones (the history paged back).
void PageIntoLargeStore(benchmark::State& state)
{
    const bool older = state.range(0) == 1;
    OrderRecordManager* store = OrderRecordManager::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        store->resetForTests();
        // Nothing listens: the announcements are held throughout.
        store->setEventsHeld(true);
        for (int id = 0; id < 10000; ++id)
            store->deaWithHistoryOrder(7, closedTicket(id));
        store->getHistoryList(0, true);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            store->deaWithHistoryOrder(7, closedTicket(older ? -1 - i : 10000 + i));
        benchmark::DoNotOptimize(store->getHistoryList(0, true).size());
    }
    store->resetForTests();
}
BENCHMARK(PageIntoLargeStore)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
