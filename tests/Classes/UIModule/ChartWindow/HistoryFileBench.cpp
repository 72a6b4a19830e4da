// A history file of 10,000 five-minute bars: zlib's inflation alone, the
// file read into bars (inflation and conversion), and the bars merged into
// an empty store of a served period (5 minutes) and of a built one (15
// minutes from the 5-minute bars).
#include "Classes/Common/InflateData.h"
#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/BarStoreClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"
#include "support/Gzip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kBars = 10000;

// Made once, on first use, and fetched by each caller before its timed loop, so neither generating
// nor compressing the records is measured.
const std::vector<uint8_t>& historyFile()
{
    static const std::vector<uint8_t> file = [] {
        std::string records;
        for (int i = 0; i < kBars; ++i) {
            // Prices are in millionths: a slow wave of 50 around 1900 plus a small sawtooth of up
            // to 0.96, so that neighbouring records differ.
            const int64_t close = 1900000000 + int64_t(std::lround(std::sin(i * 0.01) * 5e7)) + i % 97 * 10000;
            // The order is time, high, open, low, close, volume. The offsets keep each bar
            // consistent: for a close of 1900, high is 1900.3, open 1899.88 and low 1899.6.
            const int64_t values[] = {1700000000 + int64_t(i) * 300, close + 300000, close - 120000, close - 400000,
                                      close, 1000 + i % 5000};
            for (int64_t value : values)
                for (int byte = 0; byte < 8; ++byte)
                    records.push_back(char(uint64_t(value) >> (8 * byte)));
        }
        return compressed(records);
    }();
    return file;
}

const std::vector<KLineBar>& historyBars()
{
    static const std::vector<KLineBar> bars = [] {
        std::vector<KLineBar> read;
        HistoryFileReader::read(historyFile().data(), historyFile().size(), read);
        return read;
    }();
    return bars;
}

// A store needs a client to report to; empty callbacks keep a pane's own work out of the measured
// time.
class QuietPane : public BarStoreClient {
public:
    void requestNewestHistory() override {}
    void reapplyPeriod() override {}
    void onBarsFinished(int, bool) override {}
    void onBarPushed(KLineNode*, bool) override {}
    void onStoreReplaced(std::vector<KLineNode*>*) override {}
};

void BM_ZlibInflate(benchmark::State& state)
{
    const std::vector<uint8_t>& file = historyFile();
    // Allocated once at the exact inflated size, so the loop times inflation and no allocation.
    std::vector<uint8_t> content(size_t(kBars) * KLineWireBar::kSize);
    for (auto _ : state) {
        size_t produced = 0;
        benchmark::DoNotOptimize(InflateGzip(file.data(), file.size(), content.data(), content.size(), produced));
    }
    // Counting bars rather than bytes makes the rates of the three benchmarks comparable.
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMicrosecond);

void BM_ReadHistoryFile(benchmark::State& state)
{
    const std::vector<uint8_t>& file = historyFile();
    std::vector<KLineBar> bars;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HistoryFileReader::read(file.data(), file.size(), bars));
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ReadHistoryFile)->Unit(benchmark::kMicrosecond);

// period 2: served 5-minute bars; period 14: 15-minute bars built from them.
void BM_MergeIntoStore(benchmark::State& state)
{
    QuietPane pane;
    BarStore store(pane);
    store.setCode("XAUUSD.GOODS");
    store.setPeriod(int(state.range(0)));
    const std::vector<KLineBar>& bars = historyBars();
    for (auto _ : state) {
        // The store is emptied off the clock before each round; otherwise later rounds would merge
        // into bars that are already there.
        state.PauseTiming();
        store.clear();
        state.ResumeTiming();
        store.addBars(bars, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_MergeIntoStore)->ArgName("period")->Arg(2)->Arg(14)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
