#pragma once

#include <vector>

class StockInfo;

// What the symbol store asks of the favourites store, which registers itself
// (StockData::setFavoriteLists) and stands above it.
class FavoriteSymbolLists {
public:
    virtual ~FavoriteSymbolLists() = default;
    // Recently viewed symbols, oldest first.
    virtual const std::vector<StockInfo*>& getHistoryList() const = 0;
    // The favourites in display order.
    virtual const std::vector<StockInfo*>& getFavoriteList() const = 0;
    // A new symbol list replaces every record: drop each reference to a
    // symbol and empty the history list.
    virtual void dropSymbolReferences() = 0;
};
