#pragma once

#include "support/GeneratedSymbolList.h"

#include <cstdint>
#include <map>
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

// The market the peer plays: the generated symbol list, quotes that move a
// little at every step, and bars of every data period (1 minute to a year)
// reaching back kHistoryBars bars, the same in lists, pushes and history
// files. Prices are pure functions of the symbol, the step and the bar
// index, so every thread may ask at once.
class MarketBoard {
public:
    // Bars per history file and how far back the history reaches.
    static constexpr int64_t kFileBars = 500;
    static constexpr int64_t kHistoryBars = 5000;
    // Bars of a K-line list.
    static constexpr int64_t kListBars = 300;

    MarketBoard();

    const std::vector<GeneratedSymbol>& symbols() const { return m_symbols; }
    const GeneratedSymbol* find(const std::string& fullKey) const;
    // The list document, gzip-compressed, as the web service sends it.
    const std::string& compressedList() const { return m_compressedList; }

    // Seconds of a bar of the data period (1 to 9); 0 for another period.
    static int64_t periodSeconds(int period);
    // The quote message's last price at a step, and the symbol's previous close.
    int64_t lastPrice(const GeneratedSymbol& symbol, uint64_t step) const;
    int64_t previousClose(const GeneratedSymbol& symbol) const;
    // The settlement price of the bank's and the futures symbols: 2 % under
    // the previous close.
    int64_t settlementPrice(const GeneratedSymbol& symbol) const;

    // The bar of index k (its start is k x the period's seconds).
    BoardBar bar(const GeneratedSymbol& symbol, int period, int64_t index) const;
    // The index of the bar that holds the time.
    static int64_t barIndex(int period, int64_t time);
    // The first bar of the history: kHistoryBars before the current one, and
    // never at or before 1970.
    static int64_t oldestBar(int period, int64_t now);
    // Bars first to last, indices inclusive, within the history.
    std::vector<BoardBar> bars(const GeneratedSymbol& symbol, int period, int64_t first, int64_t last,
                               int64_t now) const;

    // History files: names of up to two files ending at or before the time,
    // newest first (marker 255), or after it (any other marker).
    std::vector<std::string> historyFiles(const GeneratedSymbol& symbol, int period, int64_t time, uint8_t marker,
                                          int64_t now) const;
    // The gzip-compressed bars of a file by its name ("f<first>-<last>", the
    // bar indices it holds); empty for an unknown file. The name pins the
    // content, so a client's cached copy of a name never goes stale: the
    // newest file gets a new name with every bar it grows by, the oldest one
    // with every bar it loses.
    std::string historyFile(const GeneratedSymbol& symbol, int period, const std::string& name, int64_t now) const;

private:
    std::vector<GeneratedSymbol> m_symbols;
    std::map<std::string, size_t> m_byKey;
    std::string m_compressedList;
};

} // namespace peers
