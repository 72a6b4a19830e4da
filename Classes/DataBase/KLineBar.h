#pragma once

#include <cstddef>
#include <cstdint>

// One bar as it travels in the K-line messages and lies in the history
// files: 48 bytes, little-endian, no padding. Prices are wire prices.
struct KLineWireBar {
    static constexpr size_t kSize = 48;

    int64_t time = 0; // start, seconds since 1970 UTC
    int64_t high = 0;
    int64_t open = 0;
    int64_t low = 0;
    int64_t close = 0;
    uint64_t volume = 0;

    // The bar of the 48 bytes.
    static KLineWireBar read(const uint8_t* bytes);
};

// One bar in memory, as every chart, indicator and drawing works with it.
struct KLineBar {
    uint32_t time = 0; // the low 32 bits of the wire time
    float high = 0;
    float open = 0;
    float low = 0;
    float close = 0;
    uint64_t volume = 0;

    static KLineBar fromWire(const KLineWireBar& wire);
    // Whether a bar of a bar list is kept: a time after 0 and no price 0.
    static bool isValidInList(const KLineWireBar& wire);
};
