/*
 * Builds a symbol list in memory and writes it out as a JSON document. generatedSymbols makes the
 * entries from fixed rows and loops with no random source, so the same stock count gives the same
 * list in every run, and symbolListJson turns the list it is given into text. The two are tied by
 * data alone: the groups name an exchange and an ntype, as in GOODS-1, and a symbol's subclass
 * numbers count into the subclass names of its group.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A symbol list as the maker's service publishes it, made up for tests, the
// benchmarks and the market peer: the symbols of the program's defaults, a
// futures board per commodity exchange, currency pairs, a crypto pair, the
// bank's metals, indices and as many Shanghai and Shenzhen stocks as asked.

struct GeneratedSymbol {
    std::string exchange;
    std::string code;
    std::string cn;
    std::string ntype;
    int decimal = 2;
    bool isTrade = false;
    // Positions in the subclass names of the symbol's group, counted from 0: gold has 0 and silver
    // 1 under Gold, Silver. Empty where the group has no subclasses.
    std::vector<int> subclass;
    double basePrice = 1; // where the peer's quotes of the symbol start

    // Code first, then exchange, as in XAUUSD.GOODS; the code alone is not unique, since 000001 is
    // an index in SH and a stock in SZ.
    std::string fullKey() const { return code + "." + exchange; }
};

namespace generated_symbols {

// Each board gets twenty symbols and one entry in the Futures group from this array; the
// all_exchange list in symbolListJson names the boards by hand, so a new one has to be added there
// as well.
inline const char* const kCommodityExchanges[] = {"SHF", "CZC", "DCE", "CF", "CMX", "NYM",
                                                  "LME", "CBT", "CBF", "SIM", "ABC", "ZHC"};
inline const char* const kCurrencies[] = {"EUR", "GBP", "AUD", "NZD", "USD", "CAD", "CHF", "JPY", "CNH"};
// Words of stock names (each of the GB2312 level-1 area).
inline const char* const kWords[] = {"中国", "平安", "银行", "科技", "能源", "电子", "黄金", "证券",
                                     "医药", "汽车", "地产", "建设", "航空", "通信", "钢铁", "化工"};

// A price from low up to, but not including, high that depends on the code alone, so it is the
// same in every run. The hash wraps in 32 bits, and its last four decimal digits pick the point in
// the range: 5000 between 100 and 5000 gives 2550.
inline double priceOf(const std::string& code, double low, double high)
{
    uint32_t hash = 2166136261u;
    for (char c : code)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return low + (high - low) * double(hash % 10000) / 10000.0;
}

} // namespace generated_symbols

// The symbols: the fixed ones first, then futures, pairs and stocks; with
// stocksPerMarket 2,100 the list holds 4,529 symbols.
inline std::vector<GeneratedSymbol> generatedSymbols(int stocksPerMarket = 2100)
{
    using namespace generated_symbols;
    // The rows are filled by position, so the fields of GeneratedSymbol cannot change order
    // without them.
    std::vector<GeneratedSymbol> list = {
        {"GOODS", "XAUUSD", "伦敦金", "1", 2, true, {0}, 2350.0},
        {"GOODS", "XAGUSD", "伦敦银", "1", 3, true, {1}, 28.5},
        {"GOODS", "USOIL", "美原油", "2", 2, true, {}, 78.0},
        {"GOODS", "UKOIL", "布伦特原油", "2", 2, true, {}, 82.0},
        {"FXCM", "EURUSD", "欧元美元", "1", 5, true, {}, 1.085},
        {"FXCM", "USDJPY", "美元日元", "1", 3, true, {}, 151.2},
        {"FXCM", "USDCNH", "美元人民币", "1", 4, false, {}, 7.23},
        {"NYF", "DXY", "美元指数", "1", 3, false, {}, 104.5},
        {"RCT", "BTCUSD", "比特币", "1", 2, true, {}, 64000.0},
        {"ICBCM", "Au(T+D)", "黄金延期", "1", 2, true, {}, 545.0},
        {"ICBCM", "Ag(T+D)", "白银延期", "1", 0, true, {}, 6800.0},
        {"SH", "000001", "上证指数", "2", 2, false, {}, 3050.0},
        {"SZ", "399001", "深证成指", "2", 2, false, {}, 9400.0},
        {"INDEX", "HSI", "恒生指数", "1", 2, false, {}, 17000.0},
        // The rest of the status bar's indices.
        {"INDEX", "DJI", "道琼斯", "1", 2, false, {}, 39000.0},
        {"INDEX", "NAS", "纳斯达克", "1", 2, false, {}, 16300.0},
        {"INDEX", "SPX", "标普500", "1", 2, false, {}, 5200.0},
        {"SH", "000300", "沪深300", "2", 2, false, {}, 3600.0},
        {"INDEX", "FTSE", "富时100", "1", 2, false, {}, 7900.0},
        {"INDEX", "N225", "日经225", "1", 2, false, {}, 39500.0},
    };
    for (const char* exchange : kCommodityExchanges) {
        for (int i = 1; i <= 20; ++i) {
            const std::string code = std::string(exchange) + "F" + std::to_string(i);
            list.push_back({exchange, code, std::string(exchange) + "期货" + std::to_string(i), "1", 2, false, {},
                            priceOf(code, 100, 5000)});
        }
    }
    for (const char* base : kCurrencies) {
        for (const char* quote : kCurrencies) {
            const std::string code = std::string(base) + quote;
            // Skips a currency against itself and the three pairs that the fixed rows hold
            // already, which would otherwise appear twice: 81 combinations less 9 and 3 leave 69.
            if (code == base + std::string(base) || code == "EURUSD" || code == "USDJPY" || code == "USDCNH")
                continue;
            list.push_back({"FXCM", code, code, "1", 5, true, {}, priceOf(code, 0.5, 2.0)});
        }
    }
    for (int market = 0; market < 2; ++market) {
        const std::string exchange = market == 0 ? "SH" : "SZ";
        for (int i = 0; i < stocksPerMarket; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d", market == 0 ? 600000 + i : 1 + i);
            // The first word changes with each stock and the second with every sixteenth, shifted
            // by one in Shenzhen: i = 17 takes words 1 and 1 in Shanghai, 1 and 2 in Shenzhen.
            // Pairs repeat after 256 stocks, so the number is added to keep names apart.
            const std::string name = std::string(kWords[i % 16]) + kWords[(i / 16 + market) % 16];
            list.push_back({exchange, code, name + std::to_string(i), "1", 2, false, {i % 3},
                            priceOf(code, 3, 120)});
        }
    }
    return list;
}

namespace generated_symbols {

// Adds the quotes and escapes nothing, so the text must hold no quote, backslash or control
// character.
inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Joins items that are JSON already, so it takes numbers, objects and quoted strings alike; no
// items give [].
inline std::string array(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + items[i];
    return text + "]";
}

inline std::string group(const std::string& showName, const std::vector<std::string>& exchanges,
                         const std::vector<std::string>& subclasses = {})
{
    std::vector<std::string> quotedExchanges;
    for (const std::string& exchange : exchanges)
        quotedExchanges.push_back(quoted(exchange));
    std::vector<std::string> quotedSubclasses;
    for (const std::string& name : subclasses)
        quotedSubclasses.push_back(quoted(name));
    return "{\"showname\":" + quoted(showName) + ",\"icon\":" + quoted(showName + ".png") +
           ",\"exchange\":" + array(quotedExchanges) + ",\"subclass\":" + array(quotedSubclasses) + "}";
}

} // namespace generated_symbols

// The JSON document of the symbols.
inline std::string symbolListJson(const std::vector<GeneratedSymbol>& symbols)
{
    using namespace generated_symbols;
    std::vector<std::string> futures;
    for (const char* exchange : kCommodityExchanges)
        futures.push_back(std::string(exchange) + "-1");
    const std::vector<std::string> types = {
        "{\"name\":\"goods\",\"recommand\":[\"XAUUSD.GOODS\",\"USOIL.GOODS\"],\"list\":[" +
            group("Precious metals", {"GOODS-1"}, {"Gold", "Silver"}) + "," + group("Energy", {"GOODS-2"}) + "," +
            group("Futures", futures) + "]}",
        "{\"name\":\"forex\",\"list\":[" + group("Currency pairs", {"FXCM-1"}) + "," +
            group("Dollar index", {"NYF-1", "NY$-1"}) + "]}",
        "{\"name\":\"stock\",\"list\":[" + group("Shanghai", {"SH-1"}, {"Main", "Growth", "Star"}) + "," +
            group("Shenzhen", {"SZ-1"}, {"Main", "Growth", "Star"}) + "," +
            group("Indices", {"SH-2", "SZ-2", "INDEX-1"}) + "]}",
        "{\"name\":\"bank\",\"list\":[" + group("Bank metals", {"ICBCM-1"}) + "]}",
        "{\"name\":\"crypto\",\"list\":[" + group("Crypto", {"RCT-1"}) + "]}",
    };
    std::vector<std::string> exchanges;
    for (const char* name : {"GOODS", "SHF", "CZC", "DCE", "CF", "CMX", "NYM", "LME", "CBT", "CBF", "SIM", "ABC",
                             "ZHC", "FXCM", "NYF", "NY$", "SZ", "SH", "INDEX", "ICBCM", "RCT"})
        exchanges.push_back("{\"cn\":" + quoted(std::string(name) + " board") + ",\"name\":" + quoted(name) + "}");
    std::vector<std::string> stocks;
    for (const GeneratedSymbol& symbol : symbols) {
        std::vector<std::string> subclasses;
        for (int index : symbol.subclass)
            subclasses.push_back(std::to_string(index));
        // The code is quoted to keep its leading zeros, while decimal, is_trade and the subclass
        // positions are written as numbers. basePrice stays out of the document.
        stocks.push_back("{\"exchange\":" + quoted(symbol.exchange) + ",\"code\":" + quoted(symbol.code) +
                         ",\"cn\":" + quoted(symbol.cn) + ",\"ntype\":" + quoted(symbol.ntype) +
                         ",\"decimal\":" + std::to_string(symbol.decimal) + ",\"currency\":\"USD\",\"effect\":0" +
                         ",\"is_trade\":" + (symbol.isTrade ? "1" : "0") + ",\"subclass\":" + array(subclasses) +
                         "}");
    }
    // The three pairs named here are fixed rows of generatedSymbols, so its lists hold them
    // whatever the stock count.
    return "{\"all_type\":" + array(types) + ",\"all_exchange\":" + array(exchanges) +
           ",\"curexchange\":{\"USD\":\"USDCNH.FXCM\",\"EUR\":\"EURUSD.FXCM\",\"JPY\":\"USDJPY.FXCM\"}" +
           ",\"all_stock\":" + array(stocks) + "}";
}
