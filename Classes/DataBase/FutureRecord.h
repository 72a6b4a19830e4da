#pragma once

#include <cstddef>
#include <cstdint>

// The block that follows the quote of a futures-like symbol: nine signed
// 64-bit values (prices times 1,000,000).
struct FutureRecord {
    static constexpr size_t kWireSize = 72;

    int64_t settlement = 0; // the reference of change and percent
    int64_t upperLimit = 0;
    int64_t lowerLimit = 0;
    int64_t average = 0;
    int64_t openInterest = 0;
    int64_t amplitude = 0; // x 100, shown as a percent with two decimals
    int64_t outerVolume = 0;
    int64_t innerVolume = 0;
    int64_t volumeDifference = 0;

    static FutureRecord read(const uint8_t* bytes);
};
