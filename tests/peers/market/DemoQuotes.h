#pragma once

#include <map>
#include <string>

namespace peers {

class MarketBoard;
class PricePath;

// One symbol that the demo account trades, with its quote now.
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

    std::string key() const { return code + "." + exchange; }
};

// The symbols the demo account trades: the tradable metals, energies,
// currency pairs and crypto pairs of the market's symbol list, quoted at
// the market's prices (the bid and ask that the quote gateway shows).
// Thread-safe.
class DemoQuotes {
public:
    DemoQuotes(const MarketBoard& board, const PricePath& prices);

    // False for a symbol the demo account does not trade.
    bool find(const std::string& key, DemoSymbol& symbol) const;

private:
    const PricePath& m_prices;
    // Fixed once made.
    std::map<std::string, DemoSymbol> m_symbols;
};

} // namespace peers
