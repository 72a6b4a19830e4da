#pragma once

#include "engine/core/Color3B.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the favourites store asks of the parts of the program above it. Each
// part registers itself with the store when it exists (FavoritesData::
// setRequests, setAlertRequests, setUsage, setNotices, setCalendarRows);
// until then the store goes without it.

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

// The notification stacks and the toast box.
class FavoritesNotices {
public:
    virtual ~FavoritesNotices() = default;
    // A notification with the text as it is; seconds -1 keeps it until the
    // user closes it. mini: the mini window's stack, else the main one.
    virtual void showTextNotice(const std::string& text, float seconds, bool mini) = 0;
    // A notification with the text of the language key.
    virtual void showKeyNotice(const std::string& key, float seconds, bool mini) = 0;
    // A toast with a link (the text of the language key) at its right end;
    // pressing the link calls the callback.
    virtual void showMessageWithButton(const std::string& text, const engine::Color3B& color,
                                       const std::string& linkKey, const std::function<void()>& callback,
                                       float seconds) = 0;
    virtual void closeMessage() = 0;
};

// The calendar page.
class CalendarRows {
public:
    virtual ~CalendarRows() = default;
    // Redraws the row of the release.
    virtual void refreshDataItem(int eventId) = 0;
};
