#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The entry records of the watch-list kinds as the user-data service keeps
// them (all integers little-endian), and the payload of a whole kind.

// Kinds 1, 2 and 6: a uint32 position.
std::string positionRecord(uint32_t position);
// False when the record is shorter than a position.
bool readPositionRecord(const std::string& record, uint32_t& position);

// Kind 7: a uint32 member count, then each key as a uint8 byte length and
// the bytes (a longer key keeps its first 255 bytes).
std::string keyListRecord(const std::vector<std::string>& keys);
// The keys of a kind-7 record, as many as it really holds: reading stops at
// the count or at the end of the record, whichever comes first.
std::vector<std::string> readKeyListRecord(const std::string& record);

// Kind 4 ("usersort"): a uint16 list count; per list a uint16 key count and
// the keys, each a uint8 byte length and the bytes. Reading stops at the end
// of the record.
std::vector<std::vector<std::string>> readUserSortRecord(const std::string& record);

// The payload of "favorite-upload": a uint32 entry count, then per entry the
// key (uint16 byte length and bytes), the record's uint32 byte length and
// the record.
class FavoritePayload {
public:
    void add(const std::string& key, const std::string& record);
    size_t count() const { return m_count; }
    std::string bytes() const;

private:
    uint32_t m_count = 0;
    std::string m_entries;
};
