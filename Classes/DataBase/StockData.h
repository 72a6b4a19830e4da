#pragma once

#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/SettingsNeighbours.h"
#include "Classes/DataBase/SymbolList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}
class CCmdPacket;
class FavoriteSymbolLists;
struct CalendarDataItem;
struct QuoteRecord;
struct ShortQuote;

// The store of every symbol the client knows, filled from the symbol list (a
// gzip-compressed JSON document downloaded or read from its cache file):
// the symbol records, the types and groups of the symbol lists, the
// exchanges, the currency-conversion table, the economic-data news and the
// trading-phase state. Panels find symbols by their full key (code, dot,
// exchange), and quotes reach the records through it.
//
// A list is parsed on a worker into a list of its own (parseSymbleList) and
// installed by the main thread (installParsedList), which is the only
// thread that ever reads or writes the installed list. Records of a list
// that a newer one replaced stay allocated until the store goes, and their
// bindings move to the new records of the same key, so nothing bound to a
// record ever points at freed memory.
class StockData : public RiseColorTarget {
public:
    using SubclassMap = std::unordered_map<std::string, std::vector<StockInfo*>>;
    // Where an incremental search goes on. A cursor of an earlier list is
    // at its end.
    struct SearchCursor {
        size_t position = 0;
        uint64_t generation = 0;
    };

    static constexpr const char* kCacheFileName = "symbolist_300.bin";
    // Symbols a search looks at per call.
    static constexpr int kSearchBatch = 2000;

    static StockData* getInstance();
    // Forgets the store: the next getInstance starts empty (tests).
    static void destroyInstance();

    ~StockData() override;
    virtual std::string getFavoriteTypeName() const { return m_favoriteTypeName; }
    virtual void setFavoriteTypeName(const std::string& name) { m_favoriteTypeName = name; }
    virtual std::string getHistoryTypeName() const { return m_historyTypeName; }
    virtual void setHistoryTypeName(const std::string& name) { m_historyTypeName = name; }
    virtual StockGroup* getFavoriteGroup() const { return m_favoriteGroup; }
    virtual void setFavoriteGroup(StockGroup* group) { m_favoriteGroup = group; }
    virtual StockGroup* getHistoryGroup() const { return m_historyGroup; }
    virtual void setHistoryGroup(StockGroup* group) { m_historyGroup = group; }
    virtual uint8_t getSpareFlag() const { return m_spareFlag; }
    virtual void setSpareFlag(uint8_t flag) { m_spareFlag = flag; }
    virtual bool isLoaded() const { return m_list != nullptr; }

    // The full path of the cache file in the writable folder.
    static std::string getCacheFilePath();

    // Any thread. Parses a compressed symbol list into a list of its own that
    // waits for installParsedList; with save set, a list that parsed is
    // written unchanged to the cache file. False, with the reason logged and
    // nothing waiting, when it does not parse. The store itself is untouched.
    bool parseSymbleList(const uint8_t* bytes, size_t length, bool save);
    // Main thread: makes the list that parsed last the store's contents (the
    // caller then posts "on_parse_symble_list"). The favourites store drops
    // its references, the fixed history and favourites type is put first,
    // bindings move over and the configured symbol marks are set. False when
    // no parsed list waits.
    bool installParsedList();

    // The favourites store registers itself; null unregisters.
    // The lists outlive any one store: each store made later tells them
    // when its records go.
    static void setFavoriteLists(FavoriteSymbolLists* lists);

    StockInfo* getStockInfo(const std::string& fullKey) const;
    ExchangeInfo* getExchangeOf(const std::string& fullKey) const;
    // The types, the fixed one first; null (logged) before a list is loaded.
    const std::vector<std::unique_ptr<StockType>>* getAllStockType() const;
    // The first group of that show name in the first type of that name.
    StockGroup* findGroup(const std::string& typeName, const std::string& showName) const;
    void getGroupSubclasses(const std::string& typeName, const std::string& showName,
                            std::vector<std::string>& names) const;
    // "all": every symbol of the group in group order; each subclass name:
    // the symbols that name it by index (indices past the names are skipped).
    SubclassMap getSubclassMap(const std::string& typeName, const std::string& showName) const;
    // The symbols of a subclass (ranked first, then in list order), of the
    // history or favourites group, or of the whole group for an empty
    // subclass name; false when none of these applies.
    bool getGroupSymbols(const std::string& typeName, const std::string& showName, const std::string& subclass,
                         std::vector<StockInfo*>& symbols) const;
    size_t getGroupSymbolCount(const StockGroup& group) const;
    // Every tradable symbol outside "ICBCM" in key order, and the exchange of
    // each (one entry per symbol).
    void getTradableStocks(std::vector<StockInfo*>& symbols, std::vector<ExchangeInfo*>& exchanges) const;
    bool findCurExchange(const std::string& name, CurExchangeEntry& entry) const;

    // Starts a search; false when nothing is loaded.
    bool getSearchStart(SearchCursor& cursor) const;
    // Looks at up to kSearchBatch symbols from the cursor on and appends
    // those whose upper-cased name or code, or pinyin initials, hold the
    // upper-case text, or whose upper-cased name holds its characters in
    // order. Returns the number appended; atEnd tells the search is done.
    int searchStocks(const std::string& text, SearchCursor& cursor, std::vector<StockInfo*>& found,
                     bool& atEnd) const;

    // The user's symbol order for the user-data service: per exchange the
    // ranked symbols' full keys, best first. False when nothing is loaded.
    bool writeFavoriteKeys(CCmdPacket& stream) const;
    bool setFavoriteRank(const std::string& fullKey, uint16_t rank);
    void resetFavoriteRanks();
    void resetFavoriteIndexes();
    void resetHistoryIndexes();

    // The quote to the symbol and its duplicates; false for an unknown key.
    bool applyQuote(const std::string& fullKey, const QuoteRecord& quote);
    bool applyShortQuote(const std::string& fullKey, const ShortQuote& quote);
    bool setMarketState(const std::string& fullKey, const std::string& state);
    // The rise and fall colour convention, process-wide; every bound
    // display is coloured again.
    void setRiseColorMode(uint8_t mode) override;
    void addStateLabel(const std::string& fullKey, engine::Node* label);
    void removeStateLabel(const std::string& fullKey, engine::Node* label);

    // Once a trading day: every market state is cleared, unless the time is
    // the one of the last reset.
    void clearPhaseState(uint64_t time);
    uint64_t getPhaseTime() const { return m_phaseTime; }

    // A calendar release with its actual value as data news, at the release
    // time (an id already present is ignored).
    void addDataNewsFromCalendar(int64_t time, const CalendarDataItem& item);
    // A news-flash item of at least 12 texts as data news (shorter ones and
    // ids already present are ignored).
    void addDataNewsFromFlash(int64_t time, const std::vector<std::string>& texts);
    const std::vector<DataNewsItem>& getDataNews() const { return m_dataNews; }

    // Marks the symbols of the configuration lists "inverseDataName" (effect
    // 2) and "subscribeCode" (subscribed by default). Run by every install.
    void initDataNewsStock();
    void initSubscribeStock();

private:
    StockData() = default;

    void forEachRecord(void (*action)(StockInfo&));
    void addDataNews(DataNewsItem item);

    std::string m_favoriteTypeName;
    std::string m_historyTypeName;
    StockGroup* m_favoriteGroup = nullptr;
    StockGroup* m_historyGroup = nullptr;
    uint8_t m_spareFlag = 0;
    uint64_t m_phaseTime = 0;
    std::vector<DataNewsItem> m_dataNews;

    // The installed list; null until the first install.
    std::unique_ptr<SymbolList> m_list;
    // Lists that a newer one replaced, kept for the records they own.
    std::vector<std::unique_ptr<SymbolList>> m_retired;
    uint64_t m_generation = 0;

    std::mutex m_pendingMutex;
    std::unique_ptr<SymbolList> m_pending;
};
