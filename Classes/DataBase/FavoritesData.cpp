/*
 * Keeps the user's favourites, named groups, recently viewed symbols, price alerts and calendar
 * reminders, and mirrors them to the user-data service. A local change edits the list first and
 * then sends either one entry or the whole list, depending on whether other positions moved.
 * Downloads go the other way: applyDownload parks symbol lists as keys, and applyDownloadedLists
 * turns them into symbol pointers. The pointers belong to the symbol store, so they must be
 * dropped before it replaces its records. Changes to the favourites made here also rewrite a JSON
 * file that the floating window reads.
 */
#include "Classes/DataBase/FavoritesData.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "engine/core/ChangeMark.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/StoreNotices.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WirePrice.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"
#include "os/FileIO.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>

namespace {

// The floating window reads "favorite.json" again when it gets this message.
constexpr uint32_t kFavoritesChangedMessage = 1026;

// The list types, by the language key of their name.
const char* const kTypeKeys[] = {"allStock", "goods", "forex", "stock"};

const std::set<std::string>& goodsExchanges()
{
    static const std::set<std::string> exchanges = {"GOODS", "SHF", "CZC", "DCE", "CF",  "CMX", "NYM",
                                                    "LME",   "CBT", "CBF", "SIM", "ABC", "ZHC"};
    return exchanges;
}

const std::set<std::string>& forexExchanges()
{
    static const std::set<std::string> exchanges = {"FXCM", "NYF", "NY$"};
    return exchanges;
}

const std::set<std::string>& stockExchanges()
{
    static const std::set<std::string> exchanges = {"SZ", "SH", "INDEX"};
    return exchanges;
}

// The type's index in kTypeKeys, -1 for a name that is no type.
int typeIndex(const std::string& name)
{
    for (int i = 0; i < 4; ++i) {
        // Compares with the text of the fixed language index 1, the same one getTypeNames hands
        // out, so a type name stays valid when the display language changes.
        if (LanguageDataBase::getTextByIndex(kTypeKeys[i], 1) == name)
            return i;
    }
    return -1;
}

bool belongsToType(const StockInfo* symbol, int type)
{
    // The types overlap: type 0 takes every symbol, and one whose exchange is in none of the three
    // sets shows up only there.
    switch (type) {
    case 0: return true;
    case 1: return goodsExchanges().count(symbol->exchange) != 0;
    case 2: return forexExchanges().count(symbol->exchange) != 0;
    case 3: return stockExchanges().count(symbol->exchange) != 0;
    default: return false;
    }
}

// A downloaded position as a symbol's 16-bit position; 65000 and above mean
// "none" there, so larger ones stop just short of it.
uint16_t positionOf(uint32_t position)
{
    // The limit has to come before the cast: 65536 cut to 16 bits would become 0 and put the
    // symbol first.
    return uint16_t(std::min<uint32_t>(position, StockInfo::kUnranked - 1));
}

std::string formatOne(const std::string& format, const std::string& value)
{
    std::string text = format;
    // Only the first "%s" is filled, and a text without one comes back unchanged. The value is
    // inserted as plain text, so a percent sign in a group name has no effect.
    const size_t slot = text.find("%s");
    if (slot != std::string::npos)
        text.replace(slot, 2, value);
    return text;
}

}  // namespace

const std::vector<std::string>& FavoritesData::defaultFavoriteKeys()
{
    static const std::vector<std::string> keys = {"NZDUSD.NY$", "USDCAD.NY$", "USDCHF.NY$", "AUDUSD.NY$",
                                                  "USDJPY.NY$", "GBPUSD.NY$", "EURUSD.NY$", "DXY.NYF"};
    return keys;
}

FavoritesData* FavoritesData::getInstance()
{
    // The symbol store tells the store when its records are replaced.
    static FavoritesData* instance = [] {
        // The registration is part of the static's initialiser, so it happens once, on the first
        // call. Until then the symbol store has no favourites store to ask.
        auto* made = new FavoritesData();
        StockData::setFavoriteLists(made);
        return made;
    }();
    return instance;
}

void FavoritesData::dropSymbolReferences()
{
    // These three lists hold raw pointers to the symbol store's records. Group names and parked
    // downloads are plain strings and numbers, so they can stay and be looked up in the new
    // records.
    m_favorites.clear();
    m_history.clear();
    m_groupStocks.clear();
}

std::string FavoritesData::symbolText(const StockInfo* symbol) { return symbol->shownName() + "[" + symbol->code + "] "; }

void FavoritesData::textNotice(const std::string& text, bool mini) const
{
    if (m_notices != nullptr)
        m_notices->showTextNotice(text, kNoticeSeconds, mini);
}

void FavoritesData::keyNotice(const std::string& key, bool mini) const
{
    if (m_notices != nullptr)
        m_notices->showKeyNotice(key, kNoticeSeconds, mini);
}

bool FavoritesData::removeFirst(std::vector<StockInfo*>& list, const StockInfo* symbol)
{
    // Compares pointers, not keys, and erases one occurrence; the rest keep their order. The
    // result tells callers whether there is anything to upload.
    auto found = std::find(list.begin(), list.end(), symbol);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// ---- favourites ----

bool FavoritesData::isFavorite(const StockInfo* symbol) const
{
    return symbol != nullptr && std::find(m_favorites.begin(), m_favorites.end(), symbol) != m_favorites.end();
}

void FavoritesData::renumberFavorites()
{
    // The numbers are what uploads send and what applyDownloadedLists sorts by, so they have to
    // follow the list whenever its front changes.
    for (size_t i = 0; i < m_favorites.size(); ++i)
        m_favorites[i]->favoriteIndex = positionOf(uint32_t(i));
}

bool FavoritesData::addFavorites(StockInfo* symbol, bool toast)
{
    if (symbol == nullptr)
        return false;
    // A symbol already in the list counts as success, but it is neither moved to the front nor
    // sent again.
    if (isFavorite(symbol)) {
        if (toast)
            textNotice(symbolText(symbol) + LanguageDataBase::getText("alreadyAtFavorites"), false);
        return true;
    }
    // The newest favourite comes first: adding C to [A, B] gives [C, A, B] with positions 0, 1 and
    // 2.
    m_favorites.insert(m_favorites.begin(), symbol);
    renumberFavorites();
    // Every favourite moved one place down: the service gets the whole list,
    // so that the order comes back as it is now. Before the service's list
    // has come, a whole list would replace it: only the new one goes.
    if (m_listsFromService)
        uploadFavoritesByType(KindFavorites);
    else if (m_requests != nullptr)
        m_requests->requestFavoriteAdd(KindFavorites, symbol->fullKey, positionRecord(symbol->favoriteIndex));
    if (m_usage != nullptr)
        m_usage->addFavoriteEvent(symbol->fullKey, true);
    writeFavoriteJson();
    if (toast && m_notices != nullptr) {
        const std::string text = symbolText(symbol) + LanguageDataBase::getText("addFavoritesOK");
        // The button is pressed after this function has returned, so the callback captures both
        // pointers by value. The notices object and the symbol have to live as long as the message
        // does.
        StoreNotices* notices = m_notices;
        m_notices->showMessageWithButton(text, SkinDataBase::getInstance()->getCurSkinColor()[4], "addFavToGroup",
                                         [notices, symbol]() {
                                             postCustomEventToAllViews("onShowSelectGroupPanel", symbol);
                                             notices->closeMessage();
                                         },
                                         3.5f);
    }
    return true;
}

bool FavoritesData::addFavoritesByCode(const std::string& fullKey)
{
    StockInfo* symbol = StockData::getInstance()->getStockInfo(fullKey);
    return symbol != nullptr && addFavorites(symbol, false);
}

int FavoritesData::removeFavorites(StockInfo* symbol, bool mini, bool toast)
{
    // The others keep their numbers: taking the middle one of 0, 1, 2 leaves 0 and 2. The order is
    // still right, so deleting the single entry at the service is enough, and the next addition
    // closes the gap.
    if (symbol == nullptr || !removeFirst(m_favorites, symbol))
        return 0;
    if (m_requests != nullptr)
        m_requests->requestFavoriteDelete(KindFavorites, symbol->fullKey);
    writeFavoriteJson();
    if (toast)
        textNotice(symbolText(symbol) + LanguageDataBase::getText("removeFavoritesOK"), mini);
    if (m_usage != nullptr)
        m_usage->addFavoriteEvent(symbol->fullKey, false);
    return 1;
}

bool FavoritesData::removeEverywhere(StockInfo* symbol, bool toast, bool mini)
{
    if (symbol == nullptr)
        return false;
    // Runs without its own notice, so the user sees one message for the favourites and the groups
    // together.
    const bool favorite = removeFavorites(symbol, mini, false) != 0;
    bool groupChanged = false;
    // The removal stands to the left of the "or" on purpose. The other way round, the first group
    // that changed would stop the removal from all later ones.
    for (auto& [name, members] : m_groupStocks)
        groupChanged = removeFirst(members, symbol) || groupChanged;
    if (groupChanged)
        uploadFavoritesByType(KindGroupMembers);
    const bool removed = favorite || groupChanged;
    if (toast && removed)
        textNotice(symbolText(symbol) + LanguageDataBase::getText("removeFavoritesGroupOK"), mini);
    return removed;
}

void FavoritesData::setFavorites(const std::vector<StockInfo*>& symbols)
{
    // Takes the caller's order as it is. This neither renumbers the symbols nor sends anything to
    // the service.
    m_favorites = symbols;
    writeFavoriteJson();
}

void FavoritesData::getTypeNames(std::vector<std::string>& names)
{
    for (const char* key : kTypeKeys)
        names.push_back(LanguageDataBase::getTextByIndex(key, 1));
}

void FavoritesData::getStocksByType(const std::string& typeName, std::vector<StockInfo*>& out) const
{
    // Appends to the caller's list without emptying it, in the order of the favourites. An unknown
    // type name adds nothing.
    const int type = typeIndex(typeName);
    if (type < 0)
        return;
    for (StockInfo* symbol : m_favorites) {
        if (belongsToType(symbol, type))
            out.push_back(symbol);
    }
}

size_t FavoritesData::getStockCount(const std::string& name) const
{
    // Types have no stored members; theirs are filtered out of the favourites on each call. Groups
    // are looked up with find, so asking for an unknown name gives 0 and creates no empty group.
    if (isTypeName(name)) {
        std::vector<StockInfo*> members;
        getStocksByType(name, members);
        return members.size();
    }
    auto group = m_groupStocks.find(name);
    return group == m_groupStocks.end() ? 0 : group->second.size();
}

std::string FavoritesData::getFavoriteFilePath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

void FavoritesData::writeFavoriteJson() const
{
    // Writes the whole list anew each time, with the settings the floating window needs to draw
    // it. Strings are copied into the document's allocator, which has to live until the text is
    // made.
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const StockInfo* symbol : m_favorites) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("cn", rapidjson::Value(symbol->name.c_str(), allocator), allocator);
        entry.AddMember("code", rapidjson::Value(symbol->code.c_str(), allocator), allocator);
        entry.AddMember("decimal", symbol->getDecimals(), allocator);
        entry.AddMember("exchange", rapidjson::Value(symbol->exchange.c_str(), allocator), allocator);
        // PushBack moves the entry into the list, so each symbol needs a fresh entry object.
        list.PushBack(entry, allocator);
    }
    SettingData* settings = SettingData::getInstance();
    document.AddMember("favorite", list, allocator);
    document.AddMember("inverseColor", settings->inverColor.get(), allocator);
    // The floater numbers its languages 1 Chinese, any other English.
    document.AddMember("language", settings->lang.get() == LanguageDataBase::kChinese ? 1 : 0, allocator);
    document.AddMember("skin", settings->skin.get(), allocator);
    const std::string text = SortedJsonText(document);
    const std::string path = getFavoriteFilePath();
    // The other window may read at any moment, and an atomic write lets it see either the old file
    // or the new one, not half of one. On failure no message is sent, as there is nothing new to
    // read.
    if (!os::writeFileAtomically(path, text.data(), text.size(), os::kKeepMode)) {
        APPLOG(applog::LOG_LEVEL_WARN, "favorites file not written: %s", path.c_str());
        return;
    }
    // No floating window: no one to tell.
    os::ChannelMessage message;
    message.id = kFavoritesChangedMessage;
    os::MessageChannel::post(os::FLOATER_WINDOW_CLASS, message);
}

void FavoritesData::clearLists()
{
    m_favorites.clear();
    m_groupNames.clear();
    // With this flag off, addFavorites sends single entries again, and a member's empty list is
    // not filled with defaults until a list from the service has been applied.
    m_listsFromService = false;
    // Lists downloaded for the user before and not applied yet are not the
    // next user's.
    m_downloadedFavorites.clear();
    m_downloadedHistory.clear();
    m_downloadedSort.clear();
    m_downloadedGroupStocks.clear();
    m_downloadedKinds.clear();
    m_downloadReceived = false;
}

// ---- groups ----

bool FavoritesData::isTypeName(const std::string& name) { return typeIndex(name) >= 0; }

bool FavoritesData::groupOrTypeExists(const std::string& name) const
{
    // Types and groups share one set of names, because both are looked up by name alone: a group
    // called like a type would be hidden by it in getStockCount.
    return isTypeName(name) || std::find(m_groupNames.begin(), m_groupNames.end(), name) != m_groupNames.end();
}

std::string FavoritesData::listCaption(const std::string& name)
{
    const int index = typeIndex(name);
    // A type is shown in the current language, whereas a group's name is the user's own text and
    // is shown untranslated.
    return index >= 0 ? LanguageDataBase::getText(kTypeKeys[index]) : name;
}

bool FavoritesData::newGroup(const std::string& name)
{
    // The limit is checked before the name, so with all places taken the user is told about the
    // limit even if the name exists too.
    if (m_groupNames.size() >= kMaxGroups) {
        keyNotice("limitGroupTip", false);
        return false;
    }
    if (groupOrTypeExists(name)) {
        keyNotice("GroupExist", false);
        return false;
    }
    // Only the name is stored; a member list appears in m_groupStocks with the first symbol added.
    m_groupNames.push_back(name);
    uploadFavoritesByType(KindGroupNames);
    keyNotice("NewGroupSuccess", false);
    return true;
}

bool FavoritesData::putFirstInGroup(std::vector<StockInfo*>& members, StockInfo* symbol)
{
    // Removing before the size check matters: a symbol that is already in a full group frees its
    // own place and can still move to the front. Only a new symbol is refused, and then the list
    // is unchanged.
    removeFirst(members, symbol);
    if (members.size() >= kMaxGroupMembers)
        return false;
    members.insert(members.begin(), symbol);
    return true;
}

bool FavoritesData::addToGroup(const std::string& name, StockInfo* symbol, bool toast, bool mini)
{
    // This check has to come before m_groupStocks[name], which would create a list for a name that
    // is no group. Its notice appears even when toast is false.
    if (!groupOrTypeExists(name)) {
        keyNotice("GroupNoExist", mini);
        return false;
    }
    if (symbol == nullptr)
        return false;
    if (!putFirstInGroup(m_groupStocks[name], symbol)) {
        if (toast)
            keyNotice("limitGroupTip2", mini);
        return false;
    }
    uploadFavoritesByType(KindGroupMembers);
    if (toast)
        textNotice(symbolText(symbol) + LanguageDataBase::getText("addFavoritesGroupOK"), mini);
    return true;
}

bool FavoritesData::addToGroups(const std::vector<std::string>& names, StockInfo* symbol)
{
    if (symbol == nullptr)
        return false;
    // A group that is full is passed over without a notice. The names must be existing ones, since
    // the lookup creates a list for any other, and the upload would carry it.
    for (const std::string& name : names)
        putFirstInGroup(m_groupStocks[name], symbol);
    uploadFavoritesByType(KindGroupMembers);
    return true;
}

bool FavoritesData::removeFromGroups(const std::vector<std::string>& names, StockInfo* symbol)
{
    bool changed = false;
    for (const std::string& name : names) {
        auto group = m_groupStocks.find(name);
        // The removal comes first in the expression so that it runs for every group, even after
        // one has changed. The upload then goes out once for all of them.
        if (group != m_groupStocks.end())
            changed = removeFirst(group->second, symbol) || changed;
    }
    if (changed)
        uploadFavoritesByType(KindGroupMembers);
    return changed;
}

bool FavoritesData::removeGroup(const std::string& name, bool mini, bool toast)
{
    auto found = std::find(m_groupNames.begin(), m_groupNames.end(), name);
    if (found == m_groupNames.end())
        return false;
    m_groupNames.erase(found);
    m_groupStocks.erase(name);
    // Names and members are two separate kinds at the service, so both have to be sent or the
    // removed group would live on in one of them.
    uploadFavoritesByType(KindGroupNames);
    uploadFavoritesByType(KindGroupMembers);
    if (toast)
        textNotice(formatOne(LanguageDataBase::getText("removeGroupOK"), name), mini);
    return true;
}

bool FavoritesData::renameGroup(const std::string& oldName, const std::string& newName)
{
    // Has to come before the existence check, which would refuse the unchanged name as taken.
    if (oldName == newName)
        return true;
    // Another group's name (or a type's) would merge two lists into one.
    if (groupOrTypeExists(newName)) {
        keyNotice("GroupExist", false);
        return false;
    }
    auto found = std::find(m_groupNames.begin(), m_groupNames.end(), oldName);
    // Overwriting in place keeps the group's position in the list. If the old name is unknown, the
    // new one is added at the end.
    if (found != m_groupNames.end())
        *found = newName;
    else
        m_groupNames.push_back(newName);
    auto members = m_groupStocks.find(oldName);
    if (members != m_groupStocks.end()) {
        // The members are moved, not copied, and the emptied list under the old name must then be
        // erased or it would be uploaded as a group of its own.
        m_groupStocks[newName] = std::move(members->second);
        m_groupStocks.erase(oldName);
    }
    uploadFavoritesByType(KindGroupNames);
    uploadFavoritesByType(KindGroupMembers);
    return true;
}

void FavoritesData::setGroupStocks(const std::string& name, const std::vector<StockInfo*>& symbols)
{
    m_groupStocks[name] = symbols;
}

// An unknown name gets an empty list, which later uploads of the members include. Changes made
// through the reference are not sent from here; that takes an uploadFavoritesByType call.
std::vector<StockInfo*>& FavoritesData::getGroupStocks(const std::string& name) { return m_groupStocks[name]; }

bool FavoritesData::placeGroupFirst(const std::string& name)
{
    const auto found = std::find(m_groupNames.begin(), m_groupNames.end(), name);
    if (found == m_groupNames.end())
        return false;
    // Only this name jumps forward and the others keep their order: [A, B, C] with C gives [C, A,
    // B]. Nothing is uploaded here.
    std::rotate(m_groupNames.begin(), found, found + 1);
    return true;
}

bool FavoritesData::isInGroup(const std::string& name, const StockInfo* symbol) const
{
    auto group = m_groupStocks.find(name);
    return group != m_groupStocks.end() &&
           std::find(group->second.begin(), group->second.end(), symbol) != group->second.end();
}

bool FavoritesData::isInAnyList(const StockInfo* symbol) const
{
    if (isFavorite(symbol))
        return true;
    for (const auto& [name, members] : m_groupStocks) {
        if (std::find(members.begin(), members.end(), symbol) != members.end())
            return true;
    }
    return false;
}

// ---- history ----

void FavoritesData::renumberHistory()
{
    // The list runs from oldest to newest, so the oldest symbol gets 0 and the latest the highest
    // number.
    for (size_t i = 0; i < m_history.size(); ++i)
        m_history[i]->historyIndex = positionOf(uint32_t(i));
}

void FavoritesData::addHistory(StockInfo* symbol)
{
    if (symbol == nullptr)
        return;
    // A symbol viewed again moves to the end: [A, B, C] with A becomes [B, C, A], numbered 0, 1,
    // 2.
    if (removeFirst(m_history, symbol)) {
        symbol->historyIndex = StockInfo::kUnranked;
        m_history.push_back(symbol);
        renumberHistory();
        // The others moved up: the service gets the list in its new order.
        uploadFavoritesByType(KindHistory);
        return;
    }
    // Appending moves no other symbol, so one entry with the next free position is enough for the
    // service.
    if (m_history.size() < kMaxHistory) {
        symbol->historyIndex = positionOf(uint32_t(m_history.size()));
        m_history.push_back(symbol);
        if (m_requests != nullptr)
            m_requests->requestFavoriteAdd(KindHistory, symbol->fullKey, positionRecord(symbol->historyIndex));
        return;
    }
    // The symbol that drops out must lose its rank here, because renumberHistory only reaches
    // those still in the list.
    m_history.front()->historyIndex = StockInfo::kUnranked;
    m_history.erase(m_history.begin());
    m_history.push_back(symbol);
    renumberHistory();
    // The oldest left the list and the rest moved up.
    uploadFavoritesByType(KindHistory);
}

// ---- synchronisation ----

void FavoritesData::uploadFavoritesByType(int kind)
{
    // Builds the full content of one kind from the lists as they are now. An empty list is sent
    // too, as a payload with count 0; only an unknown kind or a missing symbol sort sends nothing.
    FavoritePayload payload;
    switch (kind) {
    case KindFavorites:
        // Sends the stored positions, not the places in the list, so a caller that moved symbols
        // has to renumber them before uploading.
        for (const StockInfo* symbol : m_favorites)
            payload.add(symbol->fullKey, positionRecord(symbol->favoriteIndex));
        break;
    case KindHistory:
        for (const StockInfo* symbol : m_history)
            payload.add(symbol->fullKey, positionRecord(symbol->historyIndex));
        break;
    case KindReminders:
        for (const auto& [eventId, reminder] : m_reminders.all()) {
            CCmdPacket record;
            CalendarReminders::writeRecord(record, reminder);
            // The packet ends with this round of the loop, so its bytes are copied out by length.
            payload.add(CalendarReminders::keyOf(eventId),
                        std::string(reinterpret_cast<const char*>(record.getData()), size_t(record.getLength())));
        }
        break;
    case KindUserSort: {
        CCmdPacket record;
        // On failure the function returns without a request, so an empty payload does not go out
        // in place of the user's order.
        if (!StockData::getInstance()->writeFavoriteKeys(record)) {
            APPLOG(applog::LOG_LEVEL_ERROR, "symbel is empty!");
            return;
        }
        payload.add("usersort",
                    std::string(reinterpret_cast<const char*>(record.getData()), size_t(record.getLength())));
        break;
    }
    case KindGroupNames:
        // Names carry no position of their own; their place in the list is sent, and applyDownload
        // rebuilds the order from it.
        for (size_t i = 0; i < m_groupNames.size(); ++i)
            payload.add(m_groupNames[i], positionRecord(uint32_t(i)));
        break;
    case KindGroupMembers:
        for (const auto& [name, members] : m_groupStocks) {
            std::vector<std::string> keys;
            for (const StockInfo* symbol : members)
                keys.push_back(symbol->fullKey);
            payload.add(name, keyListRecord(keys));
        }
        break;
    default:
        // No such list: nothing to send.
        return;
    }
    if (m_requests != nullptr)
        m_requests->requestFavoriteUpload(uint8_t(kind), payload.bytes());
}

void FavoritesData::applyDownload(int kind, const std::map<std::string, std::string>& entries)
{
    // Symbol lists are only parked here as keys, because turning them into pointers is left to
    // applyDownloadedLists. Group names and reminders take effect at once. Entries whose position
    // record is too short are skipped.
    switch (kind) {
    case KindFavorites:
        // Once a list from the service is in use and not empty, later ones are ignored. Returning
        // here also leaves the kind unmarked; otherwise applyDownloadedLists would clear the
        // favourites and find nothing to put back.
        if (m_listsFromService && !m_favorites.empty())
            return;
        m_downloadedFavorites.clear();
        for (const auto& [key, record] : entries) {
            uint32_t position = 0;
            if (readPositionRecord(record, position))
                m_downloadedFavorites[key] = position;
        }
        break;
    case KindHistory:
        // All of them: the most recent are chosen when they are applied.
        m_downloadedHistory.clear();
        for (const auto& [key, record] : entries) {
            uint32_t position = 0;
            if (readPositionRecord(record, position))
                m_downloadedHistory[key] = position;
        }
        break;
    case KindReminders:
        // The calendar holds its own reminder times, so each reminder the store hands back is
        // copied there.
        for (const CalendarReminder& reminder : m_reminders.applyDownload(entries, getServerTime()))
            CalendarData::getInstance()->setDataRemindTime(int(reminder.eventId), reminder.time);
        break;
    case KindUserSort: {
        m_downloadedSort.clear();
        auto found = entries.find("usersort");
        if (found == entries.end())
            break;
        for (const std::vector<std::string>& list : readUserSortRecord(found->second)) {
            // The rank is the place within its own list and starts at 0 again for each: {A, B} and
            // {C} give A 0, B 1, C 0. A key found in two lists keeps the later rank.
            for (size_t i = 0; i < list.size(); ++i)
                m_downloadedSort[list[i]] = uint32_t(i);
        }
        break;
    }
    case KindGroupNames: {
        m_groupNames.clear();
        // Entries arrive sorted by name, so they pass through a map sorted by position. Positions
        // 0 and 5 become places 0 and 1.
        std::map<uint32_t, std::string> byPosition;
        for (const auto& [name, record] : entries) {
            uint32_t position = 0;
            if (!readPositionRecord(record, position))
                continue;
            // Keeps the list within the limit newGroup enforces. The break ends only this loop, so
            // the names collected so far are still used.
            if (byPosition.size() >= kMaxGroups && byPosition.count(position) == 0)
                break;
            byPosition[position] = name;
        }
        // Gaps close up: the names keep their order.
        for (const auto& [position, name] : byPosition)
            m_groupNames.push_back(name);
        break;
    }
    case KindGroupMembers:
        for (const auto& [name, record] : entries) {
            std::vector<std::string>& keys = m_downloadedGroupStocks[name];
            for (std::string& key : readKeyListRecord(record))
                keys.push_back(std::move(key));
        }
        break;
    default:
        return;
    }
    // Marked even when the download had no entries: that is how an empty list from the service is
    // told apart from a kind that did not come.
    m_downloadedKinds.insert(kind);
}

void FavoritesData::applyDownloadedLists()
{
    // Turns everything parked since the last call into symbol pointers, so the symbol store must
    // be filled by now: a key it does not know is dropped. Kinds that were not downloaded keep
    // their present lists.
    StockData* store = StockData::getInstance();
    if (m_downloadedKinds.count(KindFavorites) != 0) {
        m_favorites.clear();
        for (const auto& [key, position] : m_downloadedFavorites) {
            if (StockInfo* symbol = store->getStockInfo(key)) {
                // The position is only noted here. The list is filled in key order and gets its
                // display order from the sort further down.
                symbol->favoriteIndex = positionOf(position);
                m_favorites.push_back(symbol);
            }
        }
    }
    if (m_downloadedKinds.count(KindGroupMembers) != 0) {
        m_groupStocks.clear();
        for (const auto& [name, keys] : m_downloadedGroupStocks) {
            std::vector<StockInfo*>& members = m_groupStocks[name];
            for (const std::string& key : keys) {
                if (StockInfo* symbol = store->getStockInfo(key))
                    members.push_back(symbol);
            }
        }
    }
    if (m_downloadedKinds.count(KindHistory) != 0) {
        // Oldest first by the positions the service kept; of more than the
        // list holds, the most recent stay.
        std::vector<std::pair<uint32_t, StockInfo*>> entries;
        for (const auto& [key, position] : m_downloadedHistory) {
            if (StockInfo* symbol = store->getStockInfo(key))
                entries.emplace_back(position, symbol);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // With three symbols more than the list can hold, this is 3, and the three oldest are
        // skipped. Symbols the store does not know were left out before and take up no places.
        const size_t first = entries.size() > kMaxHistory ? entries.size() - kMaxHistory : 0;
        m_history.clear();
        for (size_t i = first; i < entries.size(); ++i)
            m_history.push_back(entries[i].second);
        renumberHistory();
    }
    // Needs no check of the kind, since the map is empty unless a sort order was downloaded.
    for (const auto& [key, position] : m_downloadedSort)
        store->setFavoriteRank(key, positionOf(position));
    // The parked data is used up; without this a second call would put the old download over
    // changes the user has made since.
    m_downloadedFavorites.clear();
    m_downloadedHistory.clear();
    m_downloadedSort.clear();
    m_downloadedGroupStocks.clear();
    m_downloadedKinds.clear();
    // The flag moves on only here, so m_listsFromService means that the lists have been applied,
    // not merely received. From then on addFavorites may replace the whole list at the service.
    if (m_downloadReceived) {
        m_downloadReceived = false;
        m_listsFromService = true;
    }

    // Defaults only for a list that the service gave empty, or for a
    // visitor, whose lists it does not keep: without the service's list a
    // member's own may still come.
    if (m_favorites.empty()) {
        if (m_listsFromService || UserData::getInstance()->getLoginType() == 1)
            addDefaultFavorites();
    } else {
        // The sort is stable, so symbols with equal positions stay in key order and the list looks
        // the same each time. Gaps in the positions are left as they are.
        std::stable_sort(m_favorites.begin(), m_favorites.end(),
                         [](const StockInfo* a, const StockInfo* b) { return a->favoriteIndex < b->favoriteIndex; });
        writeFavoriteJson();
    }
    // The lists, the group names among them, may all be new: a panel that
    // chose its list before they came shows them, not the lists of before.
    notifyListeners(KindGroupNames);
}

void FavoritesData::addDefaultFavorites()
{
    if (UserData::getInstance()->getUserDir().empty())
        return;
    // Each goes to the front, in turn. They are the program's choice, not
    // the user's: the service's list stays as it is until the user changes
    // the favourites.
    m_favorites.clear();
    StockData* store = StockData::getInstance();
    // Because each is put in front, the keys end up reversed: if the store knows all eight,
    // "DXY.NYF" gets position 0 and "NZDUSD.NY$" position 7.
    for (const std::string& key : defaultFavoriteKeys()) {
        if (StockInfo* symbol = store->getStockInfo(key))
            m_favorites.insert(m_favorites.begin(), symbol);
    }
    renumberFavorites();
    writeFavoriteJson();
}

// Only a note; it takes effect in the next applyDownloadedLists.
void FavoritesData::markDownloadReceived() { m_downloadReceived = true; }

void FavoritesData::notifyListeners(int kind)
{
    // A listener may add or remove listeners: walk a copy.
    const std::map<int, Listener> listeners = m_listeners;
    // Because of the copy, a listener removed during the walk is still called this once, and one
    // added during it waits for the next change.
    for (const auto& [id, listener] : listeners)
        listener(kind);
}

void FavoritesData::addFavoritesCallback(uint16_t result, int kind, const std::string& key)
{
    // Only result 1 is a success. On any other the local list keeps its change, and the listeners
    // are not told.
    if (result != 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "add favorite error result:%d , type:%d, id:%s", int(result), kind,
               key.c_str());
        return;
    }
    notifyListeners(kind);
}

void FavoritesData::deleteFavoritesCallback(uint16_t result, int kind, const std::string& key)
{
    if (result != 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "delete favorite error result:%d , type:%d, id:%s", int(result), kind,
               key.c_str());
        return;
    }
    notifyListeners(kind);
}

void FavoritesData::uploadFavoritesCallback(uint16_t result, int kind)
{
    if (result != 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "upload favorite error result:%d , type:%d", int(result), kind);
        return;
    }
    notifyListeners(kind);
}

int FavoritesData::addChangeListener(const Listener& listener)
{
    // Ids count upwards and are not given out again after a removal, so an old id cannot remove
    // someone else's listener.
    const int id = m_nextListenerId++;
    m_listeners[id] = listener;
    return id;
}

int FavoritesData::removeChangeListener(int id)
{
    m_listeners.erase(id);
    // The fixed result lets a caller drop the listener and reset its stored id in one assignment.
    // An unknown id is ignored.
    return -1;
}

// ---- price alerts ----

void FavoritesData::removeWarning(const WarnInfo* record)
{
    if (record != nullptr)
        m_warnings.remove(*record);
}

bool FavoritesData::hasWarning(const StockInfo* symbol) const
{
    return symbol != nullptr && m_warnings.hasCode(symbol->fullKey);
}

void FavoritesData::onWarningTriggered(uint32_t warnId)
{
    WarnInfo* record = m_warnings.find(warnId);
    // The alert may have been removed before the trigger arrived, and then there is nothing to
    // show or delete.
    if (record == nullptr)
        return;
    record->state = 1;
    if (const StockInfo* symbol = StockData::getInstance()->getStockInfo(record->code)) {
        // The upper limit is named if it is set, otherwise the lower one, so an alert with both
        // shows the upper price.
        const int64_t wire = record->more != WarnInfo::kPriceUnset ? record->more : record->less;
        const float price = wirePriceToFloat(wire);
        const std::string text = symbol->shownName() + "(" + record->code + ")" + LanguageDataBase::getText("earlyText10") +
                                 " " + symbol->formatPrice(price);
        // It stays until the user closes it.
        if (m_notices != nullptr)
            m_notices->showTextNotice(text, -1.0f, false);
    }
    // Does not depend on the symbol being known: the request goes out even if no notice could be
    // shown. The local record is not erased here; it stays with state 1.
    if (m_deleteTriggeredWarn != 0 && m_alertRequests != nullptr)
        m_alertRequests->deleteWarns(record->userId, {record->warnId});
}

// ---- calendar reminders ----

void FavoritesData::addCalenderWarring(int eventId, uint32_t releaseTime, uint32_t lead, const std::string& text)
{
    // The store works out the reminder's time from the release time and the lead. The record is
    // written from what it returns, so the service gets the same values as are kept here.
    const CalendarReminder& reminder = m_reminders.add(uint32_t(eventId), releaseTime, lead, text);
    CCmdPacket record;
    CalendarReminders::writeRecord(record, reminder);
    if (m_requests != nullptr)
        m_requests->requestFavoriteAdd(
            KindReminders, CalendarReminders::keyOf(reminder.eventId),
            std::string(reinterpret_cast<const char*>(record.getData()), size_t(record.getLength())));
    APPLOG(applog::LOG_LEVEL_INFO, "add calender warring:%d,%d,%s", eventId, int(reminder.time), text.c_str());
}

void FavoritesData::removeCalenderWarring(int eventId)
{
    // Without this check, an item that has no reminder would still cause a delete request.
    if (!m_reminders.has(uint32_t(eventId)))
        return;
    if (m_requests != nullptr)
        m_requests->requestFavoriteDelete(KindReminders, CalendarReminders::keyOf(uint32_t(eventId)));
    m_reminders.remove(uint32_t(eventId));
    APPLOG(applog::LOG_LEVEL_INFO, "remove calender warring:%d", eventId);
}

std::string FavoritesData::getCalenderWarringTime(int eventId) const
{
    return m_reminders.timeText(uint32_t(eventId));
}

void FavoritesData::checkCalenderWarrings()
{
    const std::string format = LanguageDataBase::getText("willPublish");
    // The due reminders are handed over as a list of their own, so the loop does not walk the
    // store while the calls below run.
    for (const CalendarReminder& reminder : m_reminders.takeDue(getServerTime())) {
        engine::ChangeMark::mark();
        // The record keeps the name it was set with; the notice names the
        // item as the calendar reads now.
        CalendarReminder shown = reminder;
        shown.text = CalendarReminders::shownText(reminder);
        if (m_notices != nullptr)
            m_notices->showTextNotice(CalendarReminders::noticeText(shown, format), kNoticeSeconds, false);
        // Time 0 clears the mark in the calendar. That call stands first so that it runs even when
        // no calendar rows are registered; only the redraw depends on them.
        if (CalendarData::getInstance()->setDataRemindTime(int(reminder.eventId), 0) && m_calendarRows != nullptr)
            m_calendarRows->refreshDataItem(int(reminder.eventId));
        // The service's copy has to go as well, or a later download could bring the finished
        // reminder back.
        if (m_requests != nullptr)
            m_requests->requestFavoriteDelete(KindReminders, CalendarReminders::keyOf(reminder.eventId));
    }
}
