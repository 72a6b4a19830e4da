#pragma once

#include "support/GeneratedSymbolList.h"

#include <cstdint>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace peers {

// One bar as the peer serves it, in wire units (prices times 1,000,000).
struct BoardBar {
    int64_t time = 0;
    int64_t high = 0;
    int64_t open = 0;
    int64_t low = 0;
    int64_t close = 0;
    uint64_t volume = 0;
};

// The market the peer plays: the generated symbol list and one price path
// per symbol through time, which its quotes and the bars of every data
// period (1 minute to a year, reaching back kHistoryBars bars, the same in
// lists, pushes and history files) all follow, so that a chart's history,
// its live bar and the quotes agree. Prices are pure functions of the
// symbol, the time, the step and the bar index, so every thread may ask at
// once.
class MarketBoard {
public:
    // Bars per history file and how far back the history reaches.
    static constexpr int64_t kFileBars = 500;
    static constexpr int64_t kHistoryBars = 5000;
    // Bars of a K-line list.
    static constexpr int64_t kListBars = 300;

    // Whether the symbol (its full key) trades at the time (seconds since
    // 1970), as the program's trading-hours table says.
    using TradingHours = std::function<bool(const std::string& fullKey, int64_t time)>;

    MarketBoard();
    // Set before the peer serves; without hours every symbol always trades.
    void setTradingHours(TradingHours hours) { m_tradingHours = std::move(hours); }

    const std::vector<GeneratedSymbol>& symbols() const { return m_symbols; }
    const GeneratedSymbol* find(const std::string& fullKey) const;
    // The list document, gzip-compressed, as the web service sends it.
    const std::string& compressedList() const { return m_compressedList; }

    // Seconds of a bar of the data period (1 to 9); 0 for another period.
    static int64_t periodSeconds(int period);
    // The path's level at a time (seconds since 1970) as a factor of the
    // symbol's base price: slow waves from minutes to years, a few percent
    // at most.
    static double level(const GeneratedSymbol& symbol, int64_t time);
    // The path's price at a time, in wire units.
    int64_t pathPrice(const GeneratedSymbol& symbol, int64_t time) const;
    // The quote message's last price at a step taken at a time: the path's
    // price with a tick of a few hundredths of a percent by step, so that
    // quotes move between pushes. The symbol's previous close.
    int64_t lastPrice(const GeneratedSymbol& symbol, uint64_t step, int64_t time) const;
    int64_t previousClose(const GeneratedSymbol& symbol) const;
    // The settlement price of the bank's and the futures symbols: 2 % under
    // the previous close.
    int64_t settlementPrice(const GeneratedSymbol& symbol) const;

    // The bar being made at the time, closing at the last price (wire units).
    BoardBar liveBar(const GeneratedSymbol& symbol, int period, int64_t now, int64_t last) const;
    // The index of the bar that holds the time.
    static int64_t barIndex(int period, int64_t time);
    // The first bar of the history: kHistoryBars before the current one, and
    // never at or before 1970.
    static int64_t oldestBar(int period, int64_t now);
    // Bars first to last, indices inclusive, within the history; the
    // current one closes at the path's price of the time.
    std::vector<BoardBar> bars(const GeneratedSymbol& symbol, int period, int64_t first, int64_t last,
                               int64_t now) const;
    // A K-line list: the newest `count` bars up to the time, oldest first,
    // within the history. Bars shorter than a day are only those that start
    // in the symbol's trading hours (the program drops the others), so a
    // closed market's list ends at its last session, not empty.
    std::vector<BoardBar> listBars(const GeneratedSymbol& symbol, int period, int64_t count, int64_t now) const;

    // History files: names of up to two files ending at or before the time,
    // newest first (marker 255), or after it (any other marker). Every
    // symbol's files have the same names.
    std::vector<std::string> historyFiles(int period, int64_t time, uint8_t marker, int64_t now) const;
    // The gzip-compressed bars of a file by its name ("f<first>-<last>", the
    // bar indices it holds); empty for an unknown file. The name pins the
    // content, so a client's cached copy of a name never goes stale: the
    // newest file gets a new name with every bar it grows by, the oldest one
    // with every bar it loses.
    std::string historyFile(const GeneratedSymbol& symbol, int period, const std::string& name, int64_t now) const;

private:
    // Bar k of the period, from the path's price at its start to the close.
    BoardBar bar(const GeneratedSymbol& symbol, int period, int64_t index, int64_t close) const;

    std::vector<GeneratedSymbol> m_symbols;
    std::map<std::string, size_t> m_byKey;
    std::string m_compressedList;
    TradingHours m_tradingHours;
};

} // namespace peers
