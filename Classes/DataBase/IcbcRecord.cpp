/*
 * Decodes a block with one reader that moves from field to field, so the order of the calls is the
 * wire layout and must not change.
 */
#include "Classes/DataBase/IcbcRecord.h"

#include "Classes/DataBase/WirePrice.h"

// No length is passed: the caller must supply all 400 bytes, which are 50 values of 8.
IcbcRecord IcbcRecord::read(const uint8_t* bytes)
{
    IcbcRecord record;
    FieldReader fields(bytes);
    fields.next(record.settlement);
    fields.next(record.reserved1);
    fields.next(record.buyPrices);
    fields.next(record.buyVolumes);
    fields.next(record.sellPrices);
    fields.next(record.sellVolumes);
    fields.next(record.tradeNumber);
    fields.next(record.upperLimit);
    fields.next(record.lowerLimit);
    fields.next(record.openInterest);
    fields.next(record.reserved2);
    fields.next(record.amount);
    fields.next(record.average);
    return record;
}
