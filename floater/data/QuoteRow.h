#pragma once

#include <cstdint>
#include <string>

// One row of the floater's quote list, copied by value. Prices are wire
// prices (the price times 1,000,000).
struct QuoteRow {
    std::string code;
    // The first number of the last push, kept and not shown.
    int32_t value = 0;
    int64_t price = 0;
    int64_t referencePrice = 0;
    // Price minus reference price, in wire units.
    float change = 0;
    // The change in percent of the reference price.
    float percent = 0;
    std::string priceFormat;
    // UTF-8.
    std::string name;
    std::string priceText = "--";
    std::string percentText = "--%";
    bool rising = false;
};
