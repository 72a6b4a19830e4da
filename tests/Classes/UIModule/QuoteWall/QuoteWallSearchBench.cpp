// One step of the quote wall's search: the 2,000 symbols of one frame's
// slice of the generated symbol list (about 4,500 symbols) looked at for a
// text that matches few of them, as the search panel asks every frame while
// it searches. A step should stay under 2 ms of CPU in Release, so that the
// frame it runs in keeps its pace.
//   build/tests/Classes/UIModule/QuoteWall/Classes_UIModule_QuoteWall_bench

#include "Classes/DataBase/StockData.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <benchmark/benchmark.h>

namespace {

bool installList()
{
    static const bool installed = [] {
        const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols()));
        return StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
               StockData::getInstance()->installParsedList();
    }();
    return installed;
}

void searchStep(benchmark::State& state)
{
    if (!installList()) {
        state.SkipWithError("the symbol list did not install");
        return;
    }
    StockData* store = StockData::getInstance();
    std::vector<StockInfo*> found;
    for (auto _ : state) {
        StockData::SearchCursor cursor;
        store->getSearchStart(cursor);
        found.clear();
        bool atEnd = false;
        store->searchStocks("XAUUSD", cursor, found, atEnd);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
}

}  // namespace

BENCHMARK(searchStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
