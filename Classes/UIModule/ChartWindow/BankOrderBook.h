#pragma once

#include <cstdint>

// The order book of a bank-market symbol as a pane hands it on: ten prices
// and ten volumes in display order (asks 5 down to 1, then bids 1 up to 5;
// wire values), the settlement, upper and lower limits and average of the
// bank record, then the quote's last, bid and ask prices.
struct BankOrderBook {
    static constexpr int kLevels = 10;

    uint64_t prices[kLevels] = {};
    uint64_t volumes[kLevels] = {};
    uint64_t settlement = 0;
    uint64_t upperLimit = 0;
    uint64_t lowerLimit = 0;
    uint64_t average = 0;
    float last = 0;
    float bid = 0;
    float ask = 0;
};
