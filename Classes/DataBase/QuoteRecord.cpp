/*
 * Decodes the gateway's quote block into a QuoteRecord and works out its change figures. The
 * decoder finishes by calling deriveChange, which can be run again later with another reference
 * price.
 */
#include "Classes/DataBase/QuoteRecord.h"

#include "Classes/DataBase/WirePrice.h"

#include <cmath>

QuoteRecord QuoteRecord::fromWire(const uint8_t* bytes)
{
    QuoteRecord quote;
    quote.last = wirePriceToFloat(readWireInt64(bytes));
    quote.bid = wirePriceToFloat(readWireInt64(bytes + 8));
    quote.ask = wirePriceToFloat(readWireInt64(bytes + 16));
    const int64_t volume = readWireInt64(bytes + 24);
    // A negative volume is stored as 0, so -5 becomes 0.
    quote.volume = volume < 0 ? 0 : volume;
    quote.high = wirePriceToFloat(readWireInt64(bytes + 32));
    quote.open = wirePriceToFloat(readWireInt64(bytes + 40));
    quote.low = wirePriceToFloat(readWireInt64(bytes + 48));
    quote.preClose = wirePriceToFloat(readWireInt64(bytes + 56));
    quote.tail1 = readWireUInt32(bytes + 64);
    quote.tail2 = readWireUInt32(bytes + 68);
    // Must come last, as it reads the last price and previous close set above.
    quote.deriveChange(quote.preClose);
    return quote;
}

void QuoteRecord::deriveChange(float reference)
{
    // A reference of 0 (a settlement price not yet known) would divide by 0.
    if (last == 0 || preClose == 0 || reference == 0) {
        change = 0;
        changePercent = 0;
        return;
    }
    change = last - reference;
    // Dividing by the absolute value keeps the sign of the move: last -8 against -10 gives +2 and
    // +20 percent.
    changePercent = float(double(change) * 100.0 / std::fabs(double(reference)));
}
