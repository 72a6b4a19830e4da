/*
 * Keeps the installed symbol list and answers lookups, searches, rank changes and quotes from it.
 * A list arrives in two steps: parseSymbleList puts it in the pending slot under the mutex, then
 * installParsedList takes it out, adds the fixed type, moves the bindings over and raises the
 * generation that ends older search cursors. Access by full key goes through getStockInfo, which
 * gives null both for an absent list and for an unknown key. The symbols shown for history and
 * favourites come from the registered favourites lists, not from the groups' own vectors.
 */
#include "Classes/DataBase/StockData.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/FavoriteSymbolLists.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SearchHistory.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolListParser.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string upperCased(std::string text)
{
    // The cast is needed because toupper is undefined for negative values, which bytes above 127
    // are where char is signed.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether the characters of `text` occur in `in` in the same order.
bool holdsInOrder(const std::string& in, const std::string& text)
{
    // Taking the earliest hit each time is enough, since it leaves the longest rest for the later
    // characters. "AUD" is held by "ASUSD": A at 0, U at 2, D at 4.
    size_t at = 0;
    for (char c : text) {
        at = in.find(c, at);
        if (at == std::string::npos)
            return false;
        // Stepping past the hit makes a doubled letter need two occurrences.
        ++at;
    }
    return true;
}

bool matches(const StockInfo& symbol, const std::string& text)
{
    // The text must arrive upper-cased, as it is compared as it stands; the pinyin is not
    // converted either. An empty text matches every symbol.
    const std::string name = upperCased(symbol.name);
    return name.find(text) != std::string::npos || upperCased(symbol.code).find(text) != std::string::npos ||
           symbol.pinyin.find(text) != std::string::npos || holdsInOrder(name, text);
}

// Ranked symbols first, each part in list order.
void sortByRank(std::vector<StockInfo*>& symbols)
{
    // The second sort is stable, so symbols of equal rank keep the list order made by the first.
    // Symbols with list index and rank (0,5), (1,2), (2,5) come out as 1, 0, 2.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const StockInfo* a, const StockInfo* b) { return a->listIndex < b->listIndex; });
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const StockInfo* a, const StockInfo* b) { return a->favoriteRank < b->favoriteRank; });
}

std::unique_ptr<StockGroup> fixedGroup(const std::string& typeName, const std::string& showName,
                                       const char* icon, const char* exchange)
{
    auto group = std::make_unique<StockGroup>();
    group->typeName = typeName;
    group->showName = showName;
    group->icon = icon;
    group->exchanges.push_back(exchange);
    return group;
}

std::vector<std::string> configuredCodes(const char* key)
{
    std::vector<std::string> codes;
    BinaryReader::SplitStringNoEmpty(ConfigDataBase::getString(key, ""), ',', codes);
    return codes;
}

} // namespace

namespace {

StockData* s_instance = nullptr;
// Not owned and possibly null, so each use checks it first. It lies outside the store, so a
// registration survives destroyInstance.
FavoriteSymbolLists* s_favoriteLists = nullptr;

}  // namespace

void StockData::setFavoriteLists(FavoriteSymbolLists* lists)
{
    s_favoriteLists = lists;
}

StockData* StockData::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new StockData();
    return s_instance;
}

void StockData::destroyInstance()
{
    // The records go with the store: lists that point at them forget them.
    if (s_instance != nullptr && s_favoriteLists != nullptr)
        s_favoriteLists->dropSymbolReferences();
    SearchHistory::destroyInstance();
    delete s_instance;
    s_instance = nullptr;
}

StockData::~StockData() = default;

std::string StockData::getCacheFilePath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + kCacheFileName;
}

// ---- parsing and installing

bool StockData::parseSymbleList(const uint8_t* bytes, size_t length, bool save)
{
    std::unique_ptr<SymbolList> parsed = SymbolListParser::parse(bytes, length);
    if (!parsed)
        return false;
    // Saving waits until the parse has succeeded, so a broken download cannot replace a cache file
    // that still works.
    if (save)
        BinaryReader::SaveFile(getCacheFilePath(), bytes, length);
    {
        // The lock covers just the hand-over, not the parsing or the file write. A list still
        // waiting here is freed and replaced, so an install takes the latest one.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending = std::move(parsed);
    }
    APPLOG(applog::LOG_LEVEL_INFO, "parseSymbleList success!");
    return true;
}

bool StockData::installParsedList()
{
    std::unique_ptr<SymbolList> fresh;
    {
        // Moving the pointer out leaves the slot null, so a second install without a new parse
        // returns false. The rest of the install then works on its own list without the lock.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        fresh = std::move(m_pending);
    }
    if (!fresh)
        return false;
    // A pointer kept to an old record would stay valid but go stale, because lookups by key, and
    // the quotes that use them, reach the installed list.
    if (s_favoriteLists != nullptr)
        s_favoriteLists->dropSymbolReferences();

    // Read again on every install, because the language may have changed. getGroupSymbols and
    // getGroupSymbolCount recognise the two groups by comparing show names with these members, so
    // names and groups must be set from the same texts.
    m_historyTypeName = LanguageDataBase::getText("stock_history");
    m_favoriteTypeName = LanguageDataBase::getText("stock_favorite");
    auto fixed = std::make_unique<StockType>();
    fixed->name = LanguageDataBase::getText("history_favorite");
    fixed->groups.push_back(
        fixedGroup(fixed->name, m_historyTypeName, "stock_history_exchange.png", "stock_history"));
    fixed->groups.push_back(
        fixedGroup(fixed->name, m_favoriteTypeName, "stock_favorite_exchange.png", "stock_favorite"));
    // The groups sit behind unique_ptr, so these pointers stay right when the type is moved into
    // the list below. The indices follow the order of the two pushes above.
    m_historyGroup = fixed->groups[0].get();
    m_favoriteGroup = fixed->groups[1].get();
    fresh->types.insert(fresh->types.begin(), std::move(fixed));

    if (m_list) {
        // Must run while m_list is still the old list. A record whose key is missing from the new
        // list keeps its bindings, which is one reason the old list is retired and not freed.
        for (const auto& record : m_list->records) {
            auto successor = fresh->codeMap.find(record->fullKey);
            if (successor != fresh->codeMap.end())
                record->moveBindingsTo(*successor->second);
        }
        m_retired.push_back(std::move(m_list));
    }
    m_list = std::move(fresh);
    // Cursor positions count in the old key order and mean nothing in the new one; the changed
    // generation makes searchStocks report such a cursor as finished.
    ++m_generation;
    // Both calls find their symbols through getStockInfo, so they have to follow the swap of
    // m_list.
    initDataNewsStock();
    initSubscribeStock();
    return true;
}

void StockData::initDataNewsStock()
{
    for (const std::string& key : configuredCodes("inverseDataName")) {
        if (StockInfo* symbol = getStockInfo(key)) {
            symbol->effect = 2;
            APPLOG(applog::LOG_LEVEL_DEBUG, "set InverseData stock:%s", key.c_str());
        }
    }
}

void StockData::initSubscribeStock()
{
    for (const std::string& key : configuredCodes("subscribeCode")) {
        if (StockInfo* symbol = getStockInfo(key)) {
            symbol->defaultSubscribed = true;
            APPLOG(applog::LOG_LEVEL_DEBUG, "set IsSubscribe stock:%s", key.c_str());
        }
    }
}

// ---- lookups

StockInfo* StockData::getStockInfo(const std::string& fullKey) const
{
    if (!m_list)
        return nullptr;
    auto it = m_list->codeMap.find(fullKey);
    return it == m_list->codeMap.end() ? nullptr : it->second;
}

ExchangeInfo* StockData::getExchangeOf(const std::string& fullKey) const
{
    StockInfo* symbol = getStockInfo(fullKey);
    if (symbol == nullptr)
        return nullptr;
    // A symbol was found, so a list is installed and m_list needs no check of its own here.
    auto it = m_list->exchanges.find(symbol->exchange);
    return it == m_list->exchanges.end() ? nullptr : it->second;
}

const std::vector<std::unique_ptr<StockType>>* StockData::getAllStockType() const
{
    if (!m_list) {
        APPLOG(applog::LOG_LEVEL_ERROR, "Error time to get stock type..................");
        return nullptr;
    }
    return &m_list->types;
}

StockGroup* StockData::findGroup(const std::string& typeName, const std::string& showName) const
{
    if (!m_list)
        return nullptr;
    for (const auto& type : m_list->types) {
        if (type->name != typeName)
            continue;
        for (const auto& group : type->groups) {
            if (group->showName == showName)
                return group.get();
        }
        // The search ends with the first type of this name, even when a later type of the same
        // name holds the group.
        return nullptr;
    }
    return nullptr;
}

void StockData::getGroupSubclasses(const std::string& typeName, const std::string& showName,
                                   std::vector<std::string>& names) const
{
    if (const StockGroup* group = findGroup(typeName, showName))
        names.insert(names.end(), group->subclassNames.begin(), group->subclassNames.end());
}

StockData::SubclassMap StockData::getSubclassMap(const std::string& typeName, const std::string& showName) const
{
    SubclassMap map;
    const StockGroup* group = findGroup(typeName, showName);
    if (group == nullptr)
        return map;
    // References into an unordered_map survive the insertions below, even when it rehashes. The
    // entry is made before the loop, so a known group without symbols still has an empty "all".
    std::vector<StockInfo*>& all = map["all"];
    for (StockInfo* symbol : group->symbols) {
        all.push_back(symbol);
        for (uint16_t index : symbol->subclasses) {
            // With two subclass names, a symbol listing indices 0 and 2 goes under "all" and the
            // first name, and index 2 is passed over.
            if (index < group->subclassNames.size())
                map[group->subclassNames[index]].push_back(symbol);
        }
    }
    return map;
}

bool StockData::getGroupSymbols(const std::string& typeName, const std::string& showName,
                                const std::string& subclass, std::vector<StockInfo*>& symbols) const
{
    SubclassMap map = getSubclassMap(typeName, showName);
    symbols.clear();
    // Subclass entries exist only where a symbol was filed under them. A name without symbols
    // therefore falls through, and for an ordinary group the result is false with the vector
    // empty.
    auto entry = map.find(subclass);
    if (entry != map.end()) {
        symbols = entry->second;
        sortByRank(symbols);
        return true;
    }
    // Decided by the show name alone, whatever the type name. The history keeps the order its list
    // gives it, whereas favourites are sorted by their index below.
    if (showName == m_historyTypeName) {
        if (s_favoriteLists != nullptr)
            symbols = s_favoriteLists->getHistoryList();
        return true;
    }
    if (showName == m_favoriteTypeName) {
        if (s_favoriteLists != nullptr)
            symbols = s_favoriteLists->getFavoriteList();
        std::stable_sort(symbols.begin(), symbols.end(),
                         [](const StockInfo* a, const StockInfo* b) { return a->favoriteIndex < b->favoriteIndex; });
        return true;
    }
    if (!showName.empty() && subclass.empty()) {
        // For an unknown group the map is empty and this indexing adds an empty entry, so the
        // result is true with no symbols.
        symbols = map["all"];
        sortByRank(symbols);
        return true;
    }
    return false;
}

size_t StockData::getGroupSymbolCount(const StockGroup& group) const
{
    if (group.showName == m_historyTypeName)
        return s_favoriteLists != nullptr ? s_favoriteLists->getHistoryList().size() : 0;
    if (group.showName == m_favoriteTypeName)
        return s_favoriteLists != nullptr ? s_favoriteLists->getFavoriteList().size() : 0;
    return group.symbols.size();
}

void StockData::getTradableStocks(std::vector<StockInfo*>& symbols, std::vector<ExchangeInfo*>& exchanges) const
{
    // Without a list the caller's vectors stay as they were, since they are cleared only after
    // this check.
    if (!m_list)
        return;
    symbols.clear();
    exchanges.clear();
    for (StockInfo* symbol : m_list->keyOrder) {
        if (symbol->isTrade && symbol->exchange != "ICBCM")
            symbols.push_back(symbol);
    }
    // Entry i here belongs to symbol i, so an exchange repeats for each of its symbols. The at
    // call requires every such exchange to be in the map, whereas getExchangeOf allows for a
    // missing one.
    for (StockInfo* symbol : symbols)
        exchanges.push_back(m_list->exchanges.at(symbol->exchange));
}

bool StockData::findCurExchange(const std::string& name, CurExchangeEntry& entry) const
{
    if (!m_list)
        return false;
    auto it = m_list->curExchange.find(name);
    if (it == m_list->curExchange.end())
        return false;
    entry = it->second;
    return true;
}

// ---- search

bool StockData::getSearchStart(SearchCursor& cursor) const
{
    if (!m_list || m_list->keyOrder.empty())
        return false;
    cursor.position = 0;
    cursor.generation = m_generation;
    return true;
}

int StockData::searchStocks(const std::string& text, SearchCursor& cursor, std::vector<StockInfo*>& found,
                            bool& atEnd) const
{
    if (!m_list || cursor.generation != m_generation || cursor.position >= m_list->keyOrder.size()) {
        atEnd = true;
        return 0;
    }
    const std::vector<StockInfo*>& order = m_list->keyOrder;
    // With 4500 symbols the calls cover 0 to 1999, 2000 to 3999 and 4000 to 4499, and the third
    // sets atEnd. A return of 0 may just mean a batch without matches, so callers must go by
    // atEnd.
    const size_t end = std::min(order.size(), cursor.position + size_t(kSearchBatch));
    int added = 0;
    for (; cursor.position < end; ++cursor.position) {
        StockInfo* symbol = order[cursor.position];
        if (matches(*symbol, text)) {
            found.push_back(symbol);
            ++added;
        }
    }
    atEnd = cursor.position >= order.size();
    return added;
}

// ---- ranks

bool StockData::writeFavoriteKeys(CCmdPacket& stream) const
{
    if (!m_list)
        return false;
    stream.writeUInt16(uint16_t(m_list->exchangeOrder.size()));
    for (const ExchangeInfo* exchange : m_list->exchangeOrder) {
        // Sorting a copy leaves the exchange's own symbol order alone.
        std::vector<StockInfo*> symbols = exchange->symbols;
        std::stable_sort(symbols.begin(), symbols.end(),
                         [](const StockInfo* a, const StockInfo* b) { return a->favoriteRank < b->favoriteRank; });
        // How many symbols are ranked is known only after the loop, so the full size is written
        // first and corrected later. With 50 symbols of which 3 are ranked, 50 is written, then
        // three keys, then 3 over the 50. An exchange without ranked symbols still writes its
        // count, 0.
        const int32_t countAt = stream.getCursor();
        stream.writeUInt16(uint16_t(symbols.size()));
        uint16_t written = 0;
        for (const StockInfo* symbol : symbols) {
            // Stopping here relies on kUnranked sorting after every real rank.
            if (symbol->favoriteRank == StockInfo::kUnranked)
                break;
            stream.writeString8(symbol->fullKey.c_str());
            ++written;
        }
        if (written != symbols.size()) {
            const int32_t end = stream.getCursor();
            stream.seek(countAt);
            stream.writeUInt16(written);
            // Without the return to the end, the next exchange would overwrite the keys just
            // written.
            stream.seek(end);
        }
    }
    return true;
}

bool StockData::setFavoriteRank(const std::string& fullKey, uint16_t rank)
{
    StockInfo* symbol = getStockInfo(fullKey);
    if (symbol == nullptr)
        return false;
    symbol->favoriteRank = rank;
    return true;
}

// The plain function pointer accepts only lambdas without captures. Records of retired lists are
// not visited.
void StockData::forEachRecord(void (*action)(StockInfo&))
{
    if (!m_list)
        return;
    for (const auto& record : m_list->records)
        action(*record);
}

void StockData::resetFavoriteRanks()
{
    forEachRecord([](StockInfo& symbol) { symbol.favoriteRank = StockInfo::kUnranked; });
}

void StockData::resetFavoriteIndexes()
{
    forEachRecord([](StockInfo& symbol) { symbol.favoriteIndex = StockInfo::kUnranked; });
}

void StockData::resetHistoryIndexes()
{
    forEachRecord([](StockInfo& symbol) { symbol.historyIndex = StockInfo::kUnranked; });
}

// ---- quotes and displays

bool StockData::applyQuote(const std::string& fullKey, const QuoteRecord& quote)
{
    StockInfo* symbol = getStockInfo(fullKey);
    if (symbol == nullptr)
        return false;
    symbol->applyQuote(quote, false);
    // Duplicates are separate records with their own fields, so the quote has to be applied to
    // each of them as well.
    for (StockInfo* duplicate : symbol->duplicates)
        duplicate->applyQuote(quote, false);
    return true;
}

bool StockData::applyShortQuote(const std::string& fullKey, const ShortQuote& quote)
{
    StockInfo* symbol = getStockInfo(fullKey);
    if (symbol == nullptr)
        return false;
    symbol->applyShortQuote(quote);
    for (StockInfo* duplicate : symbol->duplicates)
        duplicate->applyShortQuote(quote);
    return true;
}

bool StockData::setMarketState(const std::string& fullKey, const std::string& state)
{
    StockInfo* symbol = getStockInfo(fullKey);
    if (symbol == nullptr)
        return false;
    symbol->setMarketState(state);
    return true;
}

void StockData::setRiseColorMode(uint8_t mode)
{
    // The mode belongs to the class, not to a record, so it is set once, before the records
    // redraw.
    StockInfo::setRiseColorMode(mode);
    forEachRecord([](StockInfo& symbol) { symbol.refreshShowNodes(); });
}

void StockData::addStateLabel(const std::string& fullKey, engine::Node* label)
{
    if (StockInfo* symbol = getStockInfo(fullKey))
        symbol->addStateLabel(label);
}

void StockData::removeStateLabel(const std::string& fullKey, engine::Node* label)
{
    if (StockInfo* symbol = getStockInfo(fullKey))
        symbol->removeStateLabel(label);
}

void StockData::clearPhaseState(uint64_t time)
{
    if (time == m_phaseTime)
        return;
    // Remembered even without a list, so a repeat of the same time does nothing after an install
    // either. The member starts at 0, so a first call with 0 is ignored too.
    m_phaseTime = time;
    if (!m_list)
        return;
    forEachRecord([](StockInfo& symbol) { symbol.setMarketState(""); });
    APPLOG(applog::LOG_LEVEL_INFO, "clear phase state.......:%llu", static_cast<unsigned long long>(time));
}

// ---- data news

namespace {

// "Previous" value, "forecast" and "actual", with the English labels.
std::string releaseText(const std::string& previous, const std::string& expected, const std::string& actual)
{
    // No separators are added, so any gap between labels and values has to come from the label
    // texts.
    return LanguageDataBase::getTextByIndex("begin", 1) + previous + LanguageDataBase::getTextByIndex("expect", 1) +
           expected + LanguageDataBase::getTextByIndex("actual", 1) + actual;
}

} // namespace

void StockData::addDataNewsFromCalendar(int64_t time, const CalendarDataItem& release)
{
    DataNewsItem item;
    item.id = std::to_string(release.indicatorId);
    item.time = time;
    item.title = release.title;
    item.text = releaseText(release.previous, release.consensus, release.actual);
    // Result 1 becomes kind "0", result 2 becomes "1", and anything else "2".
    item.kind = release.result == 1 ? "0" : release.result == 2 ? "1" : "2";
    // Only star is capped: a release with 5 stars gets star 3 but importance 5.
    item.star = uint8_t(std::min(release.star, 3));
    item.importance = uint8_t(release.star);
    item.extra = release.area;
    addDataNews(std::move(item));
}

void StockData::addDataNewsFromFlash(int64_t time, const std::vector<std::string>& texts)
{
    // The highest index read below is 11, hence the minimum of 12.
    if (texts.size() < 12)
        return;
    DataNewsItem item;
    item.id = texts[11];
    item.time = time;
    item.title = texts[2];
    item.text = releaseText(texts[3], texts[4], texts[5]);
    item.kind = texts[7];
    // Text that does not start with a number gives 0. Unlike a calendar release, the value is not
    // capped at 3.
    const int star = std::atoi(texts[6].c_str());
    item.star = uint8_t(star);
    item.importance = uint8_t(star);
    item.extra = texts[9];
    addDataNews(std::move(item));
}

void StockData::addDataNews(DataNewsItem item)
{
    // The first item with an id wins, and a later one is dropped even if its texts differ.
    // Calendar and flash items share these ids, so a flash item "123" is ignored after a calendar
    // release of indicator 123. Searching from the back meets the newest items first.
    auto repeat = std::find_if(m_dataNews.rbegin(), m_dataNews.rend(),
                               [&item](const DataNewsItem& other) { return other.id == item.id; });
    if (repeat != m_dataNews.rend())
        return;
    m_dataNews.push_back(std::move(item));
}
