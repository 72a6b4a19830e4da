#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the favourites store asks of the parts of the program above it. Each
// part registers itself with the store when it exists (FavoritesData::
// setRequests, setAlertRequests, setUsage, setCalendarRows, and setNotices
// for the notices of StoreNotices.h); until then the store goes without it.

// The user-data requests of the watch-list kinds.
class FavoritesRequests {
public:
    virtual ~FavoritesRequests() = default;
    // "favorite-add": one entry of a list kind with its record.
    virtual void requestFavoriteAdd(uint8_t kind, const std::string& key, const std::string& record) = 0;
    // "favorite-delete": one entry of a list kind.
    virtual void requestFavoriteDelete(uint8_t kind, const std::string& key) = 0;
    // "favorite-upload": a whole list kind (an empty payload is not sent).
    virtual void requestFavoriteUpload(uint8_t kind, const std::string& payload) = 0;
};

// The price-alert requests of the quote gateway.
class AlertRequests {
public:
    virtual ~AlertRequests() = default;
    // Asks the server to delete the user's alerts of these ids.
    virtual void deleteWarns(uint32_t userId, const std::vector<uint32_t>& warnIds) = 0;
};

// The usage reports.
class FavoriteUsage {
public:
    virtual ~FavoriteUsage() = default;
    // Event 7: a symbol was added to (add) or removed from the favourites.
    virtual void addFavoriteEvent(const std::string& fullKey, bool add) = 0;
};

// The calendar page.
class CalendarRows {
public:
    virtual ~CalendarRows() = default;
    // Redraws the row of the release.
    virtual void refreshDataItem(int eventId) = 0;
};
