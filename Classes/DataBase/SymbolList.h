#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class StockInfo;

// A group of a symbol type, shown as one list: the symbols whose exchange
// and kind ("exchange-ntype") it names, in claiming order.
struct StockGroup {
    std::string typeName;
    std::string showName;
    std::vector<std::string> exchanges;
    std::vector<std::string> subclassNames;
    std::vector<StockInfo*> symbols;
    std::string icon;
};

// A top-level symbol type with its recommended codes and its groups.
struct StockType {
    std::string name;
    std::vector<std::string> recommend;
    std::vector<std::unique_ptr<StockGroup>> groups;
};

// An exchange with its symbols in list order.
struct ExchangeInfo {
    std::string cn;
    std::string name;
    std::vector<StockInfo*> symbols;
    int index = 0;
};

// One entry of the currency-conversion table: the full key of the symbol
// that quotes the currency; flag is set when that key does not begin with
// the currency's name (the rate is the quote itself, not its reciprocal).
struct CurExchangeEntry {
    std::string value;
    bool flag = false;
};

// Everything one symbol-list document makes: the symbol records, the types
// and groups, the exchanges, the code map and the conversion table. Built
// whole by the parser (on a worker), then handed to the symbol store.
struct SymbolList {
    // Every record, in list order; the list owns them.
    std::vector<std::unique_ptr<StockInfo>> records;
    // Every exchange record made, also one that a repeated name replaced.
    std::vector<std::unique_ptr<ExchangeInfo>> exchangeRecords;
    std::unordered_map<std::string, ExchangeInfo*> exchanges;
    // The exchanges in list order (a repeated name at its last place).
    std::vector<ExchangeInfo*> exchangeOrder;
    std::vector<std::unique_ptr<StockType>> types;
    // Full key -> the first record of that key; later ones are its duplicates.
    std::unordered_map<std::string, StockInfo*> codeMap;
    // The code map's records in list order: the order of searches and scans.
    std::vector<StockInfo*> keyOrder;
    std::unordered_map<std::string, CurExchangeEntry> curExchange;

    SymbolList();
    ~SymbolList();
    SymbolList(const SymbolList&) = delete;
    SymbolList& operator=(const SymbolList&) = delete;
};
