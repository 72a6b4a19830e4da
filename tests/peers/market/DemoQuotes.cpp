#include "peers/market/DemoQuotes.h"

namespace peers {

DemoQuotes::DemoQuotes(uint32_t seed) : m_random(seed) {}

void DemoQuotes::addDefaults()
{
    add(DemoSymbol{"XAUUSD", "GOODS", 100, 1, 2031.20, 2031.60, 0.50});
    add(DemoSymbol{"XAGUSD", "GOODS", 5000, 1, 23.105, 23.135, 0.02});
    add(DemoSymbol{"EURUSD", "FXCM", 100000, 1, 1.08342, 1.08352, 0.00015});
    add(DemoSymbol{"USDJPY", "FXCM", 1000, 1, 149.521, 149.531, 0.02});
}

void DemoQuotes::add(const DemoSymbol& symbol)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_symbols[symbol.key()] = symbol;
}

bool DemoQuotes::find(const std::string& key, DemoSymbol& symbol) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_symbols.find(key);
    if (found == m_symbols.end())
        return false;
    symbol = found->second;
    return true;
}

std::vector<DemoSymbol> DemoQuotes::all() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DemoSymbol> symbols;
    for (const auto& entry : m_symbols)
        symbols.push_back(entry.second);
    return symbols;
}

bool DemoQuotes::set(const std::string& key, double bid, double ask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_symbols.find(key);
    if (found == m_symbols.end())
        return false;
    found->second.bid = bid;
    found->second.ask = ask;
    return true;
}

void DemoQuotes::move()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (auto& entry : m_symbols) {
        DemoSymbol& symbol = entry.second;
        const double spread = symbol.ask - symbol.bid;
        const double bid = symbol.bid + unit(m_random) * symbol.step;
        // A quote never reaches 0.
        if (bid > symbol.step) {
            symbol.bid = bid;
            symbol.ask = bid + spread;
        }
    }
}

} // namespace peers
