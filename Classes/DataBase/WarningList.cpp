/*
 * Keeps the alerts in a vector that is searched from the front, with each record's listPosition
 * equal to its index. Replacing keeps the old position, appending takes the last index and
 * removing renumbers the list.
 */
#include "Classes/DataBase/WarningList.h"

#include <algorithm>
#include <limits>
#include <set>

void WarningList::add(const WarnInfo& record)
{
    if (record.code.empty())
        return;
    for (WarnInfo& existing : m_records) {
        if (existing.code == record.code && existing.warnId == record.warnId) {
            // The assignment copies the whole record, including the incoming listPosition, so the
            // old one is saved first and put back.
            const uint32_t position = existing.listPosition;
            existing = record;
            existing.listPosition = position;
            return;
        }
    }
    m_records.push_back(record);
    m_records.back().listPosition = uint32_t(m_records.size() - 1);
}

bool WarningList::remove(const WarnInfo& record)
{
    auto found = std::find_if(m_records.begin(), m_records.end(), [&](const WarnInfo& existing) {
        return existing.code == record.code && existing.warnId == record.warnId;
    });
    if (found == m_records.end())
        return false;
    m_records.erase(found);
    // Erasing moves the later records forward: without index 1 of four, the former 2 and 3 become
    // 1 and 2.
    for (size_t i = 0; i < m_records.size(); ++i)
        m_records[i].listPosition = uint32_t(i);
    return true;
}

// The pointer leads into the vector, so adding, removing or clearing may leave it dangling.
WarnInfo* WarningList::find(uint32_t warnId)
{
    for (WarnInfo& record : m_records) {
        if (record.warnId == warnId)
            return &record;
    }
    return nullptr;
}

size_t WarningList::getByCode(const std::string& fullKey, std::vector<WarnInfo>& out) const
{
    out.clear();
    for (const WarnInfo& record : m_records) {
        if (record.code == fullKey)
            out.push_back(record);
    }
    return out.size();
}

bool WarningList::hasCode(const std::string& fullKey) const
{
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const WarnInfo& record) { return record.code == fullKey; });
}

uint32_t WarningList::nextId() const
{
    uint32_t largest = 0;
    for (const WarnInfo& record : m_records)
        largest = std::max(largest, record.warnId);
    // Ids 3 and 7 give 8, and an empty list gives 1. The test keeps the addition from wrapping to
    // 0.
    if (largest < std::numeric_limits<uint32_t>::max())
        return largest + 1;
    // Past the last id: the smallest one that no record holds. The list is
    // far shorter than the id space, so one is always free.
    std::set<uint32_t> used;
    for (const WarnInfo& record : m_records)
        used.insert(record.warnId);
    uint32_t candidate = 1;
    while (used.count(candidate) != 0)
        ++candidate;
    return candidate;
}
