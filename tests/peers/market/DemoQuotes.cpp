#include "peers/market/DemoQuotes.h"

#include "peers/market/MarketBoard.h"

#include <algorithm>
#include <cmath>

namespace peers {

DemoQuotes::DemoQuotes(uint32_t seed) : m_random(seed) {}

void DemoQuotes::addTradable(const MarketBoard& board)
{
    // Units of one hand: an ounce of gold is traded by the hundred, silver by
    // the 5,000, a barrel by the thousand, currencies by the 100,000.
    const std::map<std::string, double> sizes = {{"XAUUSD", 100}, {"XAGUSD", 5000}, {"USOIL", 1000},
                                                 {"UKOIL", 1000}, {"BTCUSD", 1}};
    for (const GeneratedSymbol& symbol : board.symbols()) {
        const bool traded = symbol.exchange == "GOODS" || symbol.exchange == "FXCM" || symbol.exchange == "RCT";
        if (!symbol.isTrade || !traded)
            continue;
        const double tick = std::pow(10.0, -symbol.decimal);
        const double mid = double(board.previousClose(symbol)) * 0.000001;
        const double spread = std::max(tick, std::round(mid * 0.0001 / tick) * tick);
        auto size = sizes.find(symbol.code);
        add(DemoSymbol{symbol.code, symbol.exchange, size != sizes.end() ? size->second : 100000, 1, mid,
                       mid + spread, spread});
    }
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
