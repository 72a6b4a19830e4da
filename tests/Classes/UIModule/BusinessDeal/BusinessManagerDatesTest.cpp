#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct DateCase {
    int64_t now;
    int days;
    const char* date;
};

} // namespace

// The bank's dates are the exchange's (UTC+8) and move by calendar days.
TEST(BusinessManagerDates, ExchangeDateMovesByCalendarDays)
{
    // 2024-02-28 20:00 UTC is already 2024-02-29 in the exchange's time.
    constexpr int64_t kLeapEve = 1709150400;
    // 2023-12-31 15:59:59 UTC is the last second of 2023 there.
    constexpr int64_t kYearEnd = 1704038399;
    const DateCase cases[] = {
        {kLeapEve, 0, "2024-02-29"},   {kLeapEve, 1, "2024-03-01"},   {kLeapEve, -1, "2024-02-28"},
        {kLeapEve, 15, "2024-03-15"},  {kLeapEve, -60, "2023-12-31"}, {kYearEnd, 0, "2023-12-31"},
        {kYearEnd + 1, 0, "2024-01-01"}, {kYearEnd, 1, "2024-01-01"},
    };
    for (const DateCase& entry : cases)
        EXPECT_EQ(BusinessManager::exchangeDate(entry.now, entry.days), entry.date) << entry.now << " " << entry.days;
}
