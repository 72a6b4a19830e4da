#pragma once

#include <cstddef>
#include <cstdint>

// The last full quote of a symbol, prices in price units. The gateway sends
// it as 72 bytes inside the quote message: eight signed 64-bit values (last,
// bid, ask, volume, high, open, low, previous close; prices times 1,000,000)
// and two unsigned 32-bit values kept as received.
struct QuoteRecord {
    static constexpr size_t kWireSize = 72;

    float last = 0;
    float bid = 0;
    float ask = 0;
    int64_t volume = 0; // never negative
    float high = 0;
    float open = 0;
    float low = 0;
    float preClose = 0;
    float change = 0;
    float changePercent = 0;
    uint32_t tail1 = 1;
    uint32_t tail2 = 0;

    // The record of the 72 bytes, its change and percent taken against its
    // own previous close.
    static QuoteRecord fromWire(const uint8_t* bytes);

    // change = last - reference and changePercent = change x 100 / |reference|
    // (in double, stored as float); both 0 when the last price, the previous
    // close or the reference is 0.
    void deriveChange(float reference);

    // The ask for a buy, the bid for a sell; the last price while the side
    // has none yet (a symbol whose first full quote has not come, only its
    // short one).
    float sidePrice(bool buy) const
    {
        const float side = buy ? ask : bid;
        return side > 0 ? side : last;
    }
};
