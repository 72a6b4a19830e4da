/*
 * Keeps the ranking rows received for four periods and sends the requests for them. Periods travel
 * as characters but are stored by index, and one table converts both ways. setRankingList files an
 * arriving row either as the user's own or in the period's list, from which getList and getOwn
 * read.
 */
#include "Classes/UIModule/Login/RankingStore.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"

#include <algorithm>

namespace {

// The position in this table is the period index, so the order must match that of m_lists and
// m_own.
constexpr char kPeriodChars[RankingStore::kPeriods] = {'d', 'w', 'm', 'a'};

}  // namespace

RankingStore* RankingStore::getInstance()
{
    static RankingStore store;
    return &store;
}

int RankingStore::periodIndex(char period)
{
    const char* found = std::find(std::begin(kPeriodChars), std::end(kPeriodChars), period);
    return found == std::end(kPeriodChars) ? -1 : int(found - std::begin(kPeriodChars));
}

char RankingStore::periodChar(int period)
{
    return period >= 0 && period < kPeriods ? kPeriodChars[period] : '\0';
}

void RankingStore::requestRanking(int period)
{
    const char character = periodChar(period);
    if (character != '\0')
        CHandleTransactionMsg::getInstance()->requestRanking(uint8_t(character));
}

void RankingStore::setRankingList(const std::string& key, const RankingRecord& record, char period, bool own)
{
    const int index = periodIndex(period);
    if (index < 0)
        return;
    // The own row replaces the previous one and never enters the list through this call.
    if (own) {
        m_own[size_t(index)] = RankingEntry{key, record};
        return;
    }
    std::vector<RankingEntry>& list = m_lists[size_t(index)];
    // A known key keeps its place, even when its new record carries another rank.
    auto held = std::find_if(list.begin(), list.end(), [&](const RankingEntry& entry) { return entry.id == key; });
    if (held != list.end())
        held->record = record;
    else
        list.push_back({key, record});
}

void RankingStore::clear()
{
    for (auto& list : m_lists)
        list.clear();
    for (auto& own : m_own)
        own.reset();
}

const std::vector<RankingEntry>& RankingStore::getList(int period) const
{
    // Static, so that the returned reference outlives the call.
    static const std::vector<RankingEntry> none;
    return period >= 0 && period < kPeriods ? m_lists[size_t(period)] : none;
}

// The pointer is good until clear() empties the slot.
const RankingEntry* RankingStore::getOwn(int period) const
{
    if (period < 0 || period >= kPeriods || !m_own[size_t(period)])
        return nullptr;
    return &*m_own[size_t(period)];
}
