/*
 * Reads one order book from raw bytes; the four reads must keep the order of the data.
 */
#include "Classes/DataBase/AdvanceQuote.h"

#include "Classes/DataBase/WirePrice.h"

AdvanceQuote AdvanceQuote::read(const uint8_t* bytes)
{
    AdvanceQuote record;
    FieldReader fields(bytes);
    fields.next(record.buyPrices);
    fields.next(record.buyVolumes);
    fields.next(record.sellPrices);
    fields.next(record.sellVolumes);
    return record;
}
