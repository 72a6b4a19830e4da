/*
 * Decodes wire bars at fixed byte offsets and narrows them to the smaller bars kept in memory.
 */
#include "Classes/DataBase/KLineBar.h"

#include "Classes/DataBase/WirePrice.h"

KLineWireBar KLineWireBar::read(const uint8_t* bytes)
{
    KLineWireBar bar;
    bar.time = readWireInt64(bytes);
    // High comes before open on the wire, unlike the usual open, high, low, close.
    bar.high = readWireInt64(bytes + 8);
    bar.open = readWireInt64(bytes + 16);
    bar.low = readWireInt64(bytes + 24);
    bar.close = readWireInt64(bytes + 32);
    bar.volume = uint64_t(readWireInt64(bytes + 40));
    return bar;
}

KLineBar KLineBar::fromWire(const KLineWireBar& wire)
{
    KLineBar bar;
    bar.time = uint32_t(uint64_t(wire.time));
    bar.high = wirePriceToFloat(wire.high);
    bar.open = wirePriceToFloat(wire.open);
    bar.low = wirePriceToFloat(wire.low);
    bar.close = wirePriceToFloat(wire.close);
    bar.volume = wire.volume;
    return bar;
}

bool KLineBar::isValidInList(const KLineWireBar& wire)
{
    // Tests the wire values before any conversion; negative prices pass, and so does a volume of
    // 0.
    return wire.time > 0 && wire.high != 0 && wire.open != 0 && wire.low != 0 && wire.close != 0;
}
