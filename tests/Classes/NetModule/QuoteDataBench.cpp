// Speed of the symbol list's parse (inflate and JSON, 4,529 symbols) and of
// the quote message's decode. Items per second give the time per symbol and
// per message.
#include "Classes/DataBase/StockData.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "netcore/MsgPacket.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParseSymbolList(benchmark::State& state)
{
    const std::vector<GeneratedSymbol> symbols = generatedSymbols();
    const std::vector<uint8_t> bytes = compressed(symbolListJson(symbols));
    for (auto _ : state) {
        const bool parsed = StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(symbols.size()));
}
BENCHMARK(BM_ParseSymbolList)->Unit(benchmark::kMillisecond);

// 100,000 quote messages of 1,000 symbols with order books, read as the
// handler reads them.
void BM_DecodeQuoteMessages(benchmark::State& state)
{
    constexpr int kMessages = 100000;
    std::vector<MsgPacket> messages(1000);
    for (size_t i = 0; i < messages.size(); ++i) {
        MsgPacket sent;
        sent.resetCmd16(CMD_QUOTE_SNAPSHOT);
        sent.writeString(std::to_string(600000 + i) + ".SH");
        for (int field = 0; field < 8; ++field)
            sent.writeInt64(int64_t(12340000 + i * 1000 + field));
        sent.writeUInt32(1);
        sent.writeUInt32(2);
        sent.writeUInt32(0);
        sent.writeUInt8(QuoteMessages::kOrderBook);
        for (int field = 0; field < 20; ++field)
            sent.writeUInt64(uint64_t(field));
        messages[i].parseCmd16(sent.data(), sent.length());
    }
    for (auto _ : state) {
        for (int n = 0; n < kMessages; ++n) {
            MsgPacket& message = messages[size_t(n) % messages.size()];
            message.setReadPos(2);
            QuoteSnapshot snapshot = QuoteMessages::readQuoteSnapshot(message);
            benchmark::DoNotOptimize(snapshot);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_DecodeQuoteMessages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
