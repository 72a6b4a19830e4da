#pragma once

#include <cstdint>
#include <string>

// The last short quote of a symbol: a price and its reference as received
// (wire prices) and in price units, with the change between them.
struct ShortQuote {
    std::string code;
    uint32_t stamp = 0; // as received
    int64_t lastRaw = 0;
    int64_t refRaw = 0;
    float last = 0;
    float ref = 0;
    float change = 0;
    float changePercent = 0;

    // change = last - ref and changePercent = change x 100 / |ref| (in
    // double, stored as float) when both raw values are not 0, else both 0.
    static ShortQuote make(const std::string& code, uint32_t stamp, int64_t lastRaw, int64_t refRaw);
};
