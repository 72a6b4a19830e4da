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

// The waves of the price path: their periods (seconds) and amplitudes. The
// periods reach from minutes to years, so that the bars of every data period
// move, and share no common measure, so that the sum never repeats in view;
// the amplitudes grow with the period, as prices wander further over longer
// times, and sum to about 5.5 %.
struct Wave {
    double seconds;
    double amplitude;
};
constexpr Wave kWaves[] = {{660, 0.0015},   {2820, 0.002},    {11880, 0.003},    {50400, 0.004},    {233280, 0.005},
                           {950400, 0.006}, {4060800, 0.007}, {16416000, 0.008}, {72533000, 0.009}, {283824000, 0.01}};

// How far the bars' highs and lows reach past their open and close, at most,
// as a fraction of the price: more for longer bars, whose prices wandered
// more between the samples of the path.
double wickReach(int period)
{
    return std::min(0.0004 * std::sqrt(double(MarketBoard::periodSeconds(period)) / 60.0), 0.004);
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

double MarketBoard::level(const GeneratedSymbol& symbol, int64_t time)
{
    constexpr double kTurn = 6.283185307179586;
    const std::string key = symbol.fullKey();
    double level = 1.0;
    uint64_t wave = 0;
    for (const Wave& each : kWaves) {
        const double phase = kTurn * double(hashOf(key, ++wave) % 10000) / 10000.0;
        level += each.amplitude * std::sin(kTurn * double(time) / each.seconds + phase);
    }
    return level;
}

int64_t MarketBoard::pathPrice(const GeneratedSymbol& symbol, int64_t time) const
{
    return wire(symbol.basePrice * level(symbol, time));
}

int64_t MarketBoard::lastPrice(const GeneratedSymbol& symbol, uint64_t step, int64_t time) const
{
    const double tick = 0.0003 * std::sin(double(step) * 0.7 + double(hashOf(symbol.code, 3) % 100)) +
                        0.00003 * (double(step % 7) - 3.0);
    return wire(symbol.basePrice * level(symbol, time) * (1.0 + tick));
}

int64_t MarketBoard::previousClose(const GeneratedSymbol& symbol) const { return wire(symbol.basePrice); }

int64_t MarketBoard::settlementPrice(const GeneratedSymbol& symbol) const { return wire(symbol.basePrice * 0.98); }

BoardBar MarketBoard::bar(const GeneratedSymbol& symbol, int period, int64_t index, int64_t close) const
{
    // The wicks and the volume vary from bar to bar but stay the same for a
    // bar however often it is asked for.
    const std::string key = symbol.fullKey() + "/" + std::to_string(period);
    const double reach = wickReach(period);
    BoardBar bar;
    bar.time = index * periodSeconds(period);
    bar.open = pathPrice(symbol, bar.time);
    bar.close = close;
    const double up = reach * double(hashOf(key, uint64_t(index) * 3 + 1) % 1000) / 1000.0;
    const double down = reach * double(hashOf(key, uint64_t(index) * 3 + 2) % 1000) / 1000.0;
    bar.high = int64_t(std::llround(double(std::max(bar.open, close)) * (1.0 + up)));
    bar.low = int64_t(std::llround(double(std::min(bar.open, close)) * (1.0 - down)));
    bar.volume = 1000 + hashOf(key, uint64_t(index) * 3) % 5000;
    return bar;
}

BoardBar MarketBoard::liveBar(const GeneratedSymbol& symbol, int period, int64_t now, int64_t last) const
{
    return bar(symbol, period, barIndex(period, now), last);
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

std::vector<BoardBar> MarketBoard::listBars(const GeneratedSymbol& symbol, int period, int64_t count,
                                            int64_t now) const
{
    const int64_t newest = barIndex(period, now);
    const int64_t seconds = periodSeconds(period);
    if (!m_tradingHours || seconds >= 86400)
        return bars(symbol, period, newest - count + 1, newest, now);
    const std::string key = symbol.fullKey();
    std::vector<int64_t> traded;
    for (int64_t index = newest; index >= oldestBar(period, now) && int64_t(traded.size()) < count; --index)
        if (m_tradingHours(key, index * seconds))
            traded.push_back(index);
    std::vector<BoardBar> list;
    for (auto index = traded.rbegin(); index != traded.rend(); ++index) {
        const std::vector<BoardBar> one = bars(symbol, period, *index, *index, now);
        list.insert(list.end(), one.begin(), one.end());
    }
    return list;
}

std::vector<BoardBar> MarketBoard::bars(const GeneratedSymbol& symbol, int period, int64_t first, int64_t last,
                                        int64_t now) const
{
    const int64_t newest = barIndex(period, now);
    first = std::max(first, oldestBar(period, now));
    last = std::min(last, newest);
    std::vector<BoardBar> list;
    const int64_t seconds = periodSeconds(period);
    for (int64_t index = first; index <= last; ++index) {
        // A bar closes where the next one opens; the current one at the
        // path's price of the moment.
        const int64_t close = index == newest ? pathPrice(symbol, now) : pathPrice(symbol, (index + 1) * seconds);
        list.push_back(bar(symbol, period, index, close));
    }
    return list;
}

std::vector<std::string> MarketBoard::historyFiles(int period, int64_t time, uint8_t marker, int64_t now) const
{
    std::vector<std::string> names;
    if (periodSeconds(period) == 0)
        return names;
    // Files hold finished bars only: the forming one closes at the moving
    // price, so a file with it would change under its name.
    const int64_t lastDone = barIndex(period, now) - 1;
    const int64_t oldest = oldestBar(period, now);
    const int64_t oldestFile = oldest / kFileBars;
    const int64_t newestFile = lastDone / kFileBars;
    const int64_t at = std::min(barIndex(period, time), lastDone) / kFileBars;
    std::vector<int64_t> files;
    if (marker == 255) {
        for (int64_t file = at; file >= oldestFile && files.size() < 2; --file)
            files.push_back(file);
    } else {
        for (int64_t file = at + 1; file <= newestFile && files.size() < 2; ++file)
            files.push_back(file);
    }
    const int64_t seconds = periodSeconds(period);
    for (int64_t file : files) {
        const int64_t first = std::max(file * kFileBars, oldest);
        const int64_t last = std::min(file * kFileBars + kFileBars - 1, lastDone);
        if (first > last)
            continue;
        // name, a number, first and last bar times, sequence number.
        names.push_back("f" + std::to_string(first) + "-" + std::to_string(last) + "." + std::to_string(period) + "." +
                        std::to_string(first * seconds) + "." + std::to_string(last * seconds) + "." +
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
    // One file's bars at most, all within one file, all finished and still
    // within the history: a name gives the same bars or none.
    if (last < first || first / kFileBars != last / kFileBars || first < oldestBar(period, now) ||
        last >= barIndex(period, now))
        return "";
    const std::vector<BoardBar> content = bars(symbol, period, first, last, now);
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
