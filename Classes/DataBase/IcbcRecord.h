#pragma once

#include <cstddef>
#include <cstdint>

// The block that follows the quote of one of the bank's precious-metal
// symbols: 400 bytes of little-endian 64-bit values, prices unsigned and
// times 1,000,000. The two reserved parts are carried as received.
struct IcbcRecord {
    static constexpr size_t kWireSize = 400;
    static constexpr int kLevels = 10;

    uint64_t settlement = 0; // the reference of change and percent
    uint64_t reserved1 = 0;
    uint64_t buyPrices[kLevels] = {};
    uint64_t buyVolumes[kLevels] = {};
    uint64_t sellPrices[kLevels] = {};
    uint64_t sellVolumes[kLevels] = {};
    uint64_t tradeNumber = 0; // shown as the value x 0.000000001
    uint64_t upperLimit = 0;
    uint64_t lowerLimit = 0;
    int64_t openInterest = 0;
    uint64_t reserved2[2] = {};
    uint64_t amount = 0; // shown as the value x 0.01
    uint64_t average = 0;

    static IcbcRecord read(const uint8_t* bytes);
};
