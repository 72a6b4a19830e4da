#include "peers/market/DemoQuotes.h"

#include "peers/market/MarketBoard.h"
#include "peers/market/PricePath.h"

namespace peers {

DemoQuotes::DemoQuotes(const MarketBoard& board, const PricePath& prices) : m_prices(prices)
{
    // Units of one hand: an ounce of gold is traded by the hundred, silver by
    // the 5,000, a barrel by the thousand, currencies by the 100,000.
    const std::map<std::string, double> sizes = {{"XAUUSD", 100}, {"XAGUSD", 5000}, {"USOIL", 1000},
                                                 {"UKOIL", 1000}, {"BTCUSD", 1}};
    for (const GeneratedSymbol& symbol : board.symbols()) {
        const bool traded = symbol.exchange == "GOODS" || symbol.exchange == "FXCM" || symbol.exchange == "RCT";
        if (!symbol.isTrade || !traded)
            continue;
        auto size = sizes.find(symbol.code);
        // Currencies and crypto are ordered in hundredths of a hand, sent as
        // a count with five implied decimals.
        const bool fixedHands = symbol.exchange == "RCT" ||
                                (symbol.exchange == "FXCM" && symbol.code != "XAUUSD" && symbol.code != "XAGUSD");
        DemoSymbol demo{symbol.code, symbol.exchange, size != sizes.end() ? size->second : 100000,
                        fixedHands ? 0.00001 : 1, 0, 0};
        m_symbols.emplace(demo.key(), demo);
    }
}

bool DemoQuotes::find(const std::string& key, DemoSymbol& symbol) const
{
    auto found = m_symbols.find(key);
    PricePath::Quote quote;
    if (found == m_symbols.end() || !m_prices.quote(key, quote))
        return false;
    symbol = found->second;
    // Divided, not multiplied by 0.000001: a quote pinned at 2000.5 is 2000.5.
    symbol.bid = double(quote.bid) / 1000000.0;
    symbol.ask = double(quote.ask) / 1000000.0;
    return true;
}

} // namespace peers
