#pragma once

#include <cstddef>
#include <cstdint>

// The five-level order book that follows the quote of a trading symbol:
// unsigned 64-bit values, prices times 1,000,000.
struct AdvanceQuote {
    static constexpr size_t kWireSize = 160;
    static constexpr int kLevels = 5;

    uint64_t buyPrices[kLevels] = {};
    uint64_t buyVolumes[kLevels] = {};
    uint64_t sellPrices[kLevels] = {};
    uint64_t sellVolumes[kLevels] = {};

    static AdvanceQuote read(const uint8_t* bytes);
};
