// The add-symbol popup's search over the market peer's list of 4,529
// symbols, as the popup runs it: one step a frame looks at 2,000 symbols of
// the store's key order and appends the matches.
//   BM_SearchStep: one step, for texts that match by code, by pinyin
//     initials, by name, and nothing (every symbol fails every test, the
//     letters-in-order test included).
//   BM_SearchWalk: a whole walk from the first symbol to the end; "frames"
//     is the number of steps, one per frame.
//   BM_RestartPerKeystroke: what a keystroke costs until the first results:
//     the text upper-cased, the list emptied, a new walk and its first step,
//     for the prefixes of a typed text in turn.
// scripts/bench Classes_UIModule_PopuPanel_bench

#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

const char* const kTexts[] = {"XAUUSD", "ZGPA", "伦敦", "QJXW"};

StockData* store()
{
    static StockData* loaded = [] {
        const std::vector<uint8_t> list = compressed(symbolListJson(generatedSymbols()));
        StockData* symbols = StockData::getInstance();
        if (!symbols->parseSymbleList(list.data(), list.size(), false) || !symbols->installParsedList())
            return static_cast<StockData*>(nullptr);
        return symbols;
    }();
    return loaded;
}

// The store, or null with the benchmark skipped.
StockData* storeFor(benchmark::State& state)
{
    StockData* symbols = store();
    if (symbols == nullptr)
        state.SkipWithError("the symbol list does not load");
    return symbols;
}

void BM_SearchStep(benchmark::State& state)
{
    StockData* symbols = storeFor(state);
    if (symbols == nullptr)
        return;
    const std::string text = kTexts[state.range(0)];
    state.SetLabel(text);
    StockData::SearchCursor cursor;
    symbols->getSearchStart(cursor);
    std::vector<StockInfo*> found;
    found.reserve(4600);
    bool atEnd = false;
    int64_t examined = 0;
    for (auto _ : state) {
        const size_t before = cursor.position;
        symbols->searchStocks(text, cursor, found, atEnd);
        examined += int64_t(cursor.position - before);
        if (atEnd) {
            state.PauseTiming();
            symbols->getSearchStart(cursor);
            found.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(examined);
}
BENCHMARK(BM_SearchStep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SearchWalk(benchmark::State& state)
{
    StockData* symbols = storeFor(state);
    if (symbols == nullptr)
        return;
    const std::string text = kTexts[state.range(0)];
    state.SetLabel(text);
    std::vector<StockInfo*> found;
    int frames = 0;
    for (auto _ : state) {
        StockData::SearchCursor cursor;
        symbols->getSearchStart(cursor);
        found.clear();
        bool atEnd = false;
        frames = 0;
        while (!atEnd) {
            symbols->searchStocks(text, cursor, found, atEnd);
            ++frames;
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["frames"] = frames;
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_SearchWalk)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_RestartPerKeystroke(benchmark::State& state)
{
    StockData* symbols = storeFor(state);
    if (symbols == nullptr)
        return;
    const std::string typed = "zgpa";
    std::vector<StockInfo*> found;
    found.reserve(4600);
    size_t keystroke = 0;
    for (auto _ : state) {
        keystroke = keystroke % typed.size() + 1;
        std::string text = typed.substr(0, keystroke);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        found.clear();
        StockData::SearchCursor cursor;
        symbols->getSearchStart(cursor);
        bool atEnd = false;
        symbols->searchStocks(text, cursor, found, atEnd);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_RestartPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
