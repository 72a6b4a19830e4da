#pragma once

#include <utility>
#include <vector>

// When one product trades. Times are seconds on the Beijing clock: `daily`
// after midnight of the trading day (an end past 86400 runs into the next
// day), `weekly` after Monday 00:00 (kept as read; no query uses it).
struct PeriodConfig {
    int allWeek = 0;                        // 1: Saturday and Sunday are trading days too
    int dstTable = 0;                       // 0 none, 1 to 6 the daylight-saving calendar used
    int dailyCount = 0;                     // as announced by the file
    std::vector<std::pair<int, int>> daily; // at most 4 (start, end)
    std::vector<std::pair<int, int>> weekly;
};
