// One frame of the demo order list over 10,000 filled tickets with a row
// menu open, scrolled by one row per frame, as the trading page scrolls:
// the same measure as the recycling list's own benchmark
// (Classes_UIModule_GeneralModule_bench), whose CPU per frame this one
// should stay within 1.2 times of. "rowCells" counts the labels of a row,
// so that a run without the font is seen.
// Run by hand under an X server:
//   DISPLAY=... scripts/bench Classes_UIModule_Transaction_bench

#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "support/ListBench.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kTickets = 10000;
constexpr unsigned kRowHeight = 20;

DemoOrderReport filledTicket(int id)
{
    DemoOrderReport r;
    r.orderId = std::to_string(100000 + id);
    r.code = "XAUUSD";
    r.exchange = "GOODS";
    r.price = 2000;
    r.price2 = 2000;
    r.hands = 1;
    r.valueA = 1;
    r.valueE = 100;
    r.side = 'B';
    r.status = '2';
    r.orderTime = 1700000000000 + int64_t(id) * 1000;
    return r;
}

// One window with the list in its running scene, made once for all runs.
struct Setup {
    Setup()
    {
        if (!bench.open())
            return;
        OrderRecordManager* store = OrderRecordManager::getInstance();
        store->resetForTests();
        store->setEventsHeld(true);
        for (int id = 0; id < kTickets; ++id)
            store->deaWithHistoryOrder(7, filledTicket(id));
        Scene* scene = Scene::create();
        list = SimulatedOrderScroll::create(Size(300, 400), kRowHeight);
        list->setItemSize(Size(300, float(kRowHeight)));
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        list->setPosition(10, 40);
        scene->addChild(list);
        list->reload(false);
        list->toggleRowMenu(list->getItems().front());
        list->setContentOffset(Vec2(0, list->minContainerOffset().y), false);
        bench.run(scene);
    }

    listbench::BenchWindow bench;
    SimulatedOrderScroll* list = nullptr;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void scrolledFrames(benchmark::State& state, bool submitted)
{
    Setup& s = setup();
    listbench::scrolledFrames(state, s.bench, submitted, [&s] { listbench::scrollOneRow(s.list, float(kRowHeight)); });
    if (!s.bench.ready)
        return;
    state.counters["rowNodes"] = double(s.list->getItems().size());
    const Node* cells = s.list->getItems().back()->getChildByTag(OrderScrollView::kCellContainerTag);
    state.counters["rowCells"] = cells != nullptr ? double(cells->getChildrenCount()) : 0;
}

void menuListCullQueue(benchmark::State& state)
{
    scrolledFrames(state, false);
}

void menuListCullSubmit(benchmark::State& state)
{
    scrolledFrames(state, true);
}

}  // namespace

BENCHMARK(menuListCullQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(menuListCullSubmit)->Unit(benchmark::kMicrosecond);
