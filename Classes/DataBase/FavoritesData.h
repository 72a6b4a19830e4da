#pragma once

#include "Classes/DataBase/CalendarReminders.h"
#include "Classes/DataBase/FavoriteSymbolLists.h"
#include "Classes/DataBase/WarningList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class AlertRequests;
class CalendarRows;
class FavoriteUsage;
class StoreNotices;
class FavoritesRequests;
class StockInfo;

// The user's watch-list: the favourites, up to ten named groups of symbols and
// the recently viewed symbols, kept in step with the user-data service (single
// entries with "favorite-add" and "favorite-delete", whole kinds with
// "favorite-upload", everything back with "all-download"), and written to
// "favorite.json" for the floating quote window. The same store keeps the
// user's price alerts as the server reports them and the reminders of
// calendar releases. Symbols are the symbol store's records, referred to by
// pointer and named by their full key. One process-wide instance, main
// thread only.
class FavoritesData : public FavoriteSymbolLists {
public:
    // The kinds of list the user-data service keeps.
    enum SyncKind : uint8_t {
        KindFavorites = 1,
        KindHistory = 2,
        KindReminders = 3,
        KindUserSort = 4,
        KindGroupNames = 6,
        KindGroupMembers = 7,
    };
    using Listener = std::function<void(int kind)>;

    static constexpr size_t kMaxGroups = 10;
    static constexpr size_t kMaxGroupMembers = 50;
    static constexpr size_t kMaxHistory = 50;
    static constexpr float kNoticeSeconds = 5.0f;
    // The favourites of a signed-in user whose downloaded lists came back
    // empty, in the order they are added (each goes to the front).
    static const std::vector<std::string>& defaultFavoriteKeys();
    static constexpr const char* kFileName = "favorite.json";

    static FavoritesData* getInstance();

    // The parts above register themselves; null detaches them.
    void setRequests(FavoritesRequests* requests) { m_requests = requests; }
    void setAlertRequests(AlertRequests* requests) { m_alertRequests = requests; }
    void setUsage(FavoriteUsage* usage) { m_usage = usage; }
    void setNotices(StoreNotices* notices) { m_notices = notices; }
    void setCalendarRows(CalendarRows* rows) { m_calendarRows = rows; }
    CalendarRows* getCalendarRows() const { return m_calendarRows; }

    virtual ~FavoritesData() = default;
    virtual uint8_t getWarningsLoaded() const { return m_warningsLoaded; }
    virtual void setWarningsLoaded(uint8_t loaded) { m_warningsLoaded = loaded; }
    virtual uint8_t getDeleteTriggeredWarn() const { return m_deleteTriggeredWarn; }
    virtual void setDeleteTriggeredWarn(uint8_t remove) { m_deleteTriggeredWarn = remove; }

    // For the symbol store.
    const std::vector<StockInfo*>& getHistoryList() const override { return m_history; }
    const std::vector<StockInfo*>& getFavoriteList() const override { return m_favorites; }
    void dropSymbolReferences() override;

    // ---- favourites ----
    bool isFavorite(const StockInfo* symbol) const;
    // Puts the symbol first; false for no symbol. A symbol that is a
    // favourite already stays where it is. The service gets the whole list,
    // or only the symbol while its own list has not come yet.
    bool addFavorites(StockInfo* symbol, bool toast);
    // Adds the symbol of the key without a toast; false for an unknown key.
    bool addFavoritesByCode(const std::string& fullKey);
    // Removes a favourite; 1 when it was one, else 0 (and nothing told).
    int removeFavorites(StockInfo* symbol, bool mini, bool toast);
    // Removes the symbol from the favourites and from every group; whether
    // it was in any of them.
    bool removeEverywhere(StockInfo* symbol, bool toast, bool mini);
    // The favourites become the list, in its order (the panels have set the
    // positions); the file is written, nothing is sent.
    void setFavorites(const std::vector<StockInfo*>& symbols);
    // Appends the four list-type names ("allStock", "goods", "forex",
    // "stock" in the second language).
    static void getTypeNames(std::vector<std::string>& names);
    // Appends the favourites of a list type.
    void getStocksByType(const std::string& typeName, std::vector<StockInfo*>& out) const;
    // Favourites of a list type, else members of the group of that name.
    size_t getStockCount(const std::string& name) const;
    void writeFavoriteJson() const;
    // The path of "favorite.json" in the writable folder.
    static std::string getFavoriteFilePath();
    // Empties the favourites and the group names.
    void clearLists();

    // ---- groups ----
    bool newGroup(const std::string& name);
    bool removeGroup(const std::string& name, bool mini, bool toast);
    bool renameGroup(const std::string& oldName, const std::string& newName);
    bool addToGroup(const std::string& name, StockInfo* symbol, bool toast, bool mini);
    bool addToGroups(const std::vector<std::string>& names, StockInfo* symbol);
    bool removeFromGroups(const std::vector<std::string>& names, StockInfo* symbol);
    void setGroupStocks(const std::string& name, const std::vector<StockInfo*>& symbols);
    // The members of the group (an empty list is made for a new name).
    std::vector<StockInfo*>& getGroupStocks(const std::string& name);
    bool isInGroup(const std::string& name, const StockInfo* symbol) const;
    bool isInAnyList(const StockInfo* symbol) const;
    static bool isTypeName(const std::string& name);
    // The caption of a list: a list type's text in the language in force
    // (its name is the English one), a group's own name.
    static std::string listCaption(const std::string& name);
    bool groupOrTypeExists(const std::string& name) const;
    const std::vector<std::string>& getGroupNames() const { return m_groupNames; }
    // Moves the group's name first, the others keeping their order; false
    // for a name that is no group. Nothing is sent.
    bool placeGroupFirst(const std::string& name);

    // ---- history ----
    // The symbol was opened in a chart: it becomes the most recent.
    void addHistory(StockInfo* symbol);

    // ---- synchronisation ----
    void uploadFavoritesByType(int kind);
    // A kind of the "all-download" reply: entry key -> entry record. The
    // favourites are taken while the service's lists have not been applied
    // yet, or the favourites are empty.
    void applyDownload(int kind, const std::map<std::string, std::string>& entries);
    // An "all-download" reply was read whole (its kinds handed to
    // applyDownload): the next apply makes the lists the service's.
    void markDownloadReceived();
    // Moves what was downloaded into the lists (kinds that came, only). Once
    // the service's lists are in (for a visitor at once) and the favourites
    // are empty, the default favourites are shown, without being sent.
    // Applied for a member before any download came (the settings download
    // timed out or was given up), it leaves the favourites as they are, and
    // a later download is applied in full.
    void applyDownloadedLists();
    // The service's answers. Listeners hear of a kind only when the service
    // took the change.
    void addFavoritesCallback(uint16_t result, int kind, const std::string& key);
    void deleteFavoritesCallback(uint16_t result, int kind, const std::string& key);
    void uploadFavoritesCallback(uint16_t result, int kind);

    int addChangeListener(const Listener& listener);
    int removeChangeListener(int id);

    // ---- price alerts ----
    void addWarning(const WarnInfo& record) { m_warnings.add(record); }
    void removeWarning(const WarnInfo* record);
    void clearWarnings() { m_warnings.clear(); }
    WarnInfo* findWarning(uint32_t warnId) { return m_warnings.find(warnId); }
    size_t getWarningsByCode(const std::string& fullKey, std::vector<WarnInfo>& out) const
    {
        return m_warnings.getByCode(fullKey, out);
    }
    bool hasWarning(const StockInfo* symbol) const;
    uint32_t nextWarnId() const { return m_warnings.nextId(); }
    const std::vector<WarnInfo>& getWarnings() const { return m_warnings.records(); }
    // The server reports that the alert was reached.
    void onWarningTriggered(uint32_t warnId);

    // ---- calendar reminders ----
    void addCalenderWarring(int eventId, uint32_t releaseTime, uint32_t lead, const std::string& text);
    void removeCalenderWarring(int eventId);
    std::string getCalenderWarringTime(int eventId) const;
    // Fires the reminders that are due (once a second).
    void checkCalenderWarrings();
    const CalendarReminders& getReminders() const { return m_reminders; }

private:
    FavoritesData() = default;

    // "display name[code] ", as texts shown to the user name a symbol.
    static std::string symbolText(const StockInfo* symbol);
    void renumberFavorites();
    void renumberHistory();
    void sendKind(int kind);
    void notifyListeners(int kind);
    void textNotice(const std::string& text, bool mini) const;
    void keyNotice(const std::string& key, bool mini) const;
    void addDefaultFavorites();
    // Takes the symbol out of the list (its first occurrence); whether it was there.
    static bool removeFirst(std::vector<StockInfo*>& list, const StockInfo* symbol);
    // Puts the symbol first in the group unless it is full; whether it did.
    bool putFirstInGroup(std::vector<StockInfo*>& members, StockInfo* symbol);

    uint8_t m_warningsLoaded = 0;
    uint8_t m_deleteTriggeredWarn = 1;
    std::vector<StockInfo*> m_favorites;
    std::vector<StockInfo*> m_history;
    std::map<std::string, std::vector<StockInfo*>> m_groupStocks;
    std::vector<std::string> m_groupNames;
    std::map<std::string, uint32_t> m_downloadedFavorites;
    std::map<std::string, uint32_t> m_downloadedHistory;
    std::map<std::string, uint32_t> m_downloadedSort;
    std::map<std::string, std::vector<std::string>> m_downloadedGroupStocks;
    // The kinds downloaded since the last apply.
    std::set<int> m_downloadedKinds;
    // A whole download came since the last apply.
    bool m_downloadReceived = false;
    // The lists are the service's (a download was applied since they were
    // last cleared): whole kinds may be uploaded over the service's copy.
    bool m_listsFromService = false;
    WarningList m_warnings;
    CalendarReminders m_reminders;
    std::map<int, Listener> m_listeners;
    int m_nextListenerId = 1;

    FavoritesRequests* m_requests = nullptr;
    AlertRequests* m_alertRequests = nullptr;
    FavoriteUsage* m_usage = nullptr;
    StoreNotices* m_notices = nullptr;
    CalendarRows* m_calendarRows = nullptr;
};
