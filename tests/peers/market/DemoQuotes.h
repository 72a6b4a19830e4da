#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace peers {

class MarketBoard;

// One symbol that the demo account trades, with its moving quote.
struct DemoSymbol {
    std::string code;
    std::string exchange;
    // Profit of one hand per unit of price.
    double contractSize = 1;
    // A hand count on the wire times this is hands (0.00001 for symbols
    // whose counts carry five implied decimals).
    double handScale = 1;
    double bid = 0;
    double ask = 0;
    // The largest move of one step.
    double step = 0;

    std::string key() const { return code + "." + exchange; }
};

// The demo trading engine's own quotes: a few symbols whose bid and ask take
// a random step on every move, from a seed a test can fix. Thread-safe.
class DemoQuotes {
public:
    explicit DemoQuotes(uint32_t seed);

    // The tradable metals, energies, currency pairs and crypto pairs of the
    // market's symbol list, starting at their previous close with a spread
    // of about a ten-thousandth.
    void addTradable(const MarketBoard& board);
    void add(const DemoSymbol& symbol);
    bool find(const std::string& key, DemoSymbol& symbol) const;
    std::vector<DemoSymbol> all() const;
    // Pins a quote (tests move prices through an order's limit or stops).
    bool set(const std::string& key, double bid, double ask);
    // Every quote takes one random step; the spread stays.
    void move();

private:
    mutable std::mutex m_mutex;
    std::mt19937 m_random;
    std::map<std::string, DemoSymbol> m_symbols;
};

} // namespace peers
