#pragma once

#include "Classes/NetModule/TradeNeighbours.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One row of the profit ranking: its rank text (the id rows are found
// again by) and its five texts.
struct RankingEntry {
    std::string id;
    RankingRecord record;
};

// The profit ranking of the four periods (index 0 day 'd', 1 week 'w',
// 2 month 'm', 3 all time 'a') as the trade gateway sends it: per period the
// rows in the order they first arrived (a known rank text is updated in
// place) and the user's own row. One instance, made on first use. Main
// thread only.
class RankingStore : public RankingList {
public:
    static constexpr int kPeriods = 4;

    static RankingStore* getInstance();

    // A period character outside 'd', 'w', 'm', 'a' does nothing.
    void setRankingList(const std::string& key, const RankingRecord& record, char period, bool own) override;
    // Every list and every own row forgotten (a sign-out: the next member
    // must not see them).
    void clear() override;

    // Empty for an index outside 0..3.
    const std::vector<RankingEntry>& getList(int period) const;
    // Null until the period's first list arrived.
    const RankingEntry* getOwn(int period) const;

    static int periodIndex(char period);
    // 'd', 'w', 'm' or 'a'; 0 for an index outside 0..3.
    static char periodChar(int period);

    // Asks the trade gateway for the period's list (30017 with the period's
    // character); nothing for an index outside 0..3.
    void requestRanking(int period);

private:
    RankingStore() = default;

    std::array<std::vector<RankingEntry>, kPeriods> m_lists;
    std::array<std::optional<RankingEntry>, kPeriods> m_own;
};
