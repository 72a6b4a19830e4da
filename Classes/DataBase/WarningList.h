#pragma once

#include "Classes/DataBase/WarnInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The user's price alerts as the server last reported them, in arrival
// order. An alert is known by its symbol and its warn id together: two
// symbols may carry alerts of the same id. Each record's list position is
// its index. Main thread only.
class WarningList {
public:
    // Replaces the record of the same symbol and warn id, or appends; a
    // record without a symbol is ignored.
    void add(const WarnInfo& record);
    // Removes the first record of the same symbol and warn id; false when
    // there is none.
    bool remove(const WarnInfo& record);
    void clear() { m_records.clear(); }
    // The first record of the id; null when none.
    WarnInfo* find(uint32_t warnId);
    // The symbol's records, in list order (the list is emptied first).
    size_t getByCode(const std::string& fullKey, std::vector<WarnInfo>& out) const;
    bool hasCode(const std::string& fullKey) const;
    // An id for a new alert that no record uses: one more than the largest,
    // or, when that would pass the largest 32-bit id, the smallest free one.
    uint32_t nextId() const;

    const std::vector<WarnInfo>& records() const { return m_records; }

private:
    std::vector<WarnInfo> m_records;
};
