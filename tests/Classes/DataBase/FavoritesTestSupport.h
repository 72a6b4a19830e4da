/*
 * Test doubles that stand in for the store's outward interfaces, plus helpers for its binary
 * payloads. Each fake appends what it is told to a public vector in call order, and nothing here
 * clears those vectors, so entries pile up for the life of the object. Tests read the text lines
 * first, then decode or compare the raw bytes.
 */
#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/FavoritesNeighbours.h"
#include "FakeStoreNotices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the favourites store asked of the user-data service, as one line per
// request: "add 1 KEY", "delete 3 12", "upload 7" (the payload kept beside).
class FakeFavoritesRequests : public FavoritesRequests {
public:
    struct Request {
        std::string line;
        // Empty for a delete, which carries no data.
        std::string bytes; // the record or the payload
    };

    void requestFavoriteAdd(uint8_t kind, const std::string& key, const std::string& record) override
    {
        // The uint8_t promotes to int in to_string, so kind 1 prints as "1", not as a control
        // character.
        requests.push_back({"add " + std::to_string(kind) + " " + key, record});
    }
    void requestFavoriteDelete(uint8_t kind, const std::string& key) override
    {
        requests.push_back({"delete " + std::to_string(kind) + " " + key, ""});
    }
    void requestFavoriteUpload(uint8_t kind, const std::string& payload) override
    {
        requests.push_back({"upload " + std::to_string(kind), payload});
    }

    // Drops the bytes, so a test can compare the order of requests with a plain list of strings.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        for (const Request& request : requests)
            all.push_back(request.line);
        return all;
    }

    std::vector<Request> requests;
};

class FakeAlertRequests : public AlertRequests {
public:
    void deleteWarns(uint32_t userId, const std::vector<uint32_t>& warnIds) override
    {
        // User 7 with ids 3 and 4 gives "deleteWarns 7 3 4"; an empty list is still recorded, as
        // "deleteWarns 7".
        std::string line = "deleteWarns " + std::to_string(userId);
        for (uint32_t id : warnIds)
            line += " " + std::to_string(id);
        calls.push_back(line);
    }
    std::vector<std::string> calls;
};

class FakeFavoriteUsage : public FavoriteUsage {
public:
    void addFavoriteEvent(const std::string& fullKey, bool add) override
    {
        events.push_back(std::string(add ? "add " : "remove ") + fullKey);
    }
    std::vector<std::string> events;
};

class FakeCalendarRows : public CalendarRows {
public:
    void refreshDataItem(int eventId) override { refreshed.push_back(eventId); }
    std::vector<int> refreshed;
};

// The entries of an upload payload: key -> record, in payload order.
inline std::vector<std::pair<std::string, std::string>> payloadEntries(const std::string& payload)
{
    CCmdPacket stream;
    stream.initWithBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(payload.data())), int32_t(payload.size()),
                          false);
    std::vector<std::pair<std::string, std::string>> entries;
    // Layout: a uint32 count, then per entry a string16 key, a uint32 record length and that many
    // bytes.
    const uint32_t count = stream.readUInt32();
    for (uint32_t i = 0; i < count; ++i) {
        std::string key = stream.readString16();
        // The length must be read first, as it sizes the buffer that readBytes fills.
        std::string record(stream.readUInt32(), '\0');
        stream.readBytes(record.data(), int32_t(record.size()));
        entries.emplace_back(key, record);
    }
    // These expectations don't stop the test, so the entries are returned even when one fails.
    EXPECT_FALSE(stream.readFailed());
    EXPECT_EQ(stream.getCursor(), stream.getLength()) << "bytes after the last entry";
    return entries;
}

// A little-endian uint32 as bytes.
inline std::string u32(uint32_t value)
{
    // The braces build a string of exactly four chars, zero bytes included: 0x0102 gives 02 01 00
    // 00.
    return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
}
