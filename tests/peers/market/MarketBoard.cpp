#include "peers/market/MarketBoard.h"

#include "support/Gzip.h"

#include <algorithm>
#include <cmath>

namespace peers {

namespace {

uint32_t hashOf(const std::string& text, uint64_t salt)
{
    uint64_t hash = 1469598103934665603ull ^ salt;
    for (char c : text)
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    hash ^= hash >> 29;
    return uint32_t(hash);
}

// A smooth walk around 1 with a little noise, by index.
double level(const std::string& key, int64_t index)
{
    const double phase = double(hashOf(key, 7) % 1000);
    const double noise = double(hashOf(key, uint64_t(index)) % 1000) / 1000.0 - 0.5;
    return 1.0 + 0.05 * std::sin((double(index) + phase) * 0.05) + 0.01 * std::sin(double(index) * 0.31) +
           0.002 * noise;
}

int64_t wire(double price) { return int64_t(std::llround(price * 1000000.0)); }

} // namespace

MarketBoard::MarketBoard() : m_symbols(generatedSymbols())
{
    for (size_t i = 0; i < m_symbols.size(); ++i)
        m_byKey.emplace(m_symbols[i].fullKey(), i);
    const std::vector<uint8_t> packed = compressed(symbolListJson(m_symbols));
    m_compressedList.assign(packed.begin(), packed.end());
}

const GeneratedSymbol* MarketBoard::find(const std::string& fullKey) const
{
    auto it = m_byKey.find(fullKey);
    return it == m_byKey.end() ? nullptr : &m_symbols[it->second];
}

int64_t MarketBoard::periodSeconds(int period)
{
    static const int64_t seconds[] = {0, 60, 300, 1800, 3600, 86400, 604800, 2592000, 7776000, 31536000};
    return period >= 1 && period <= 9 ? seconds[period] : 0;
}

int64_t MarketBoard::lastPrice(const GeneratedSymbol& symbol, uint64_t step) const
{
    const double move = 0.004 * std::sin(double(step) * 0.7 + double(hashOf(symbol.code, 3) % 100)) +
                        0.001 * double(step % 7);
    return wire(symbol.basePrice * (1.0 + move));
}

int64_t MarketBoard::previousClose(const GeneratedSymbol& symbol) const { return wire(symbol.basePrice); }

int64_t MarketBoard::settlementPrice(const GeneratedSymbol& symbol) const { return wire(symbol.basePrice * 0.98); }

BoardBar MarketBoard::bar(const GeneratedSymbol& symbol, int period, int64_t index) const
{
    const std::string key = symbol.fullKey() + "/" + std::to_string(period);
    const double open = symbol.basePrice * level(key, index);
    const double close = symbol.basePrice * level(key, index + 1);
    BoardBar bar;
    bar.time = index * periodSeconds(period);
    bar.open = wire(open);
    bar.close = wire(close);
    bar.high = wire(std::max(open, close) * (1.0 + double(hashOf(key, uint64_t(index) * 3 + 1) % 100) / 50000.0));
    bar.low = wire(std::min(open, close) * (1.0 - double(hashOf(key, uint64_t(index) * 3 + 2) % 100) / 50000.0));
    bar.volume = 1000 + hashOf(key, uint64_t(index) * 3) % 5000;
    return bar;
}

int64_t MarketBoard::barIndex(int period, int64_t time)
{
    const int64_t seconds = periodSeconds(period);
    return seconds == 0 ? 0 : time / seconds;
}

int64_t MarketBoard::oldestBar(int period, int64_t now)
{
    return std::max<int64_t>(1, barIndex(period, now) - kHistoryBars + 1);
}

std::vector<BoardBar> MarketBoard::bars(const GeneratedSymbol& symbol, int period, int64_t first, int64_t last,
                                        int64_t now) const
{
    const int64_t newest = barIndex(period, now);
    first = std::max(first, oldestBar(period, now));
    last = std::min(last, newest);
    std::vector<BoardBar> list;
    for (int64_t index = first; index <= last; ++index)
        list.push_back(bar(symbol, period, index));
    return list;
}

std::vector<std::string> MarketBoard::historyFiles(const GeneratedSymbol& symbol, int period, int64_t time,
                                                   uint8_t marker, int64_t now) const
{
    std::vector<std::string> names;
    if (periodSeconds(period) == 0)
        return names;
    const int64_t newest = barIndex(period, now);
    const int64_t oldestFile = oldestBar(period, now) / kFileBars;
    const int64_t newestFile = newest / kFileBars;
    const int64_t at = std::min(barIndex(period, time), newest) / kFileBars;
    std::vector<int64_t> files;
    if (marker == 255) {
        for (int64_t file = at; file >= oldestFile && files.size() < 2; --file)
            files.push_back(file);
    } else {
        for (int64_t file = at + 1; file <= newestFile && files.size() < 2; ++file)
            files.push_back(file);
    }
    for (int64_t file : files) {
        const std::vector<BoardBar> content =
            bars(symbol, period, file * kFileBars, file * kFileBars + kFileBars - 1, now);
        if (content.empty())
            continue;
        // name, a number, first and last bar times, sequence number.
        const int64_t first = barIndex(period, content.front().time);
        const int64_t last = barIndex(period, content.back().time);
        names.push_back("f" + std::to_string(first) + "-" + std::to_string(last) + "." + std::to_string(period) + "." +
                        std::to_string(content.front().time) + "." + std::to_string(content.back().time) + "." +
                        std::to_string(file));
    }
    return names;
}

std::string MarketBoard::historyFile(const GeneratedSymbol& symbol, int period, const std::string& name,
                                     int64_t now) const
{
    const size_t dash = name.find('-');
    if (name.size() < 4 || name[0] != 'f' || periodSeconds(period) == 0 || dash == std::string::npos ||
        dash == 1 || dash + 1 == name.size() || name.find_first_not_of("0123456789-", 1) != std::string::npos ||
        name.find('-', dash + 1) != std::string::npos || dash > 19 || name.size() - dash - 1 > 18)
        return "";
    const int64_t first = std::stoll(name.substr(1, dash - 1));
    const int64_t last = std::stoll(name.substr(dash + 1));
    // One file's bars at most, all within one file.
    if (last < first || first / kFileBars != last / kFileBars)
        return "";
    const std::vector<BoardBar> content = bars(symbol, period, first, last, now);
    if (content.empty())
        return "";
    std::string records;
    for (const BoardBar& bar : content) {
        for (uint64_t value : {uint64_t(bar.time), uint64_t(bar.high), uint64_t(bar.open), uint64_t(bar.low),
                               uint64_t(bar.close), bar.volume})
            for (int i = 0; i < 8; ++i)
                records.push_back(char(value >> (8 * i)));
    }
    const std::vector<uint8_t> packed = compressed(records);
    return std::string(packed.begin(), packed.end());
}

} // namespace peers
