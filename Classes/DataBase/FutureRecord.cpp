/*
 * Decodes the futures block by reading its nine values in turn through one FieldReader, so the
 * order of the calls is the wire layout.
 */
#include "Classes/DataBase/FutureRecord.h"

#include "Classes/DataBase/WirePrice.h"

// No length is passed: the caller must provide kWireSize readable bytes.
FutureRecord FutureRecord::read(const uint8_t* bytes)
{
    FutureRecord record;
    FieldReader fields(bytes);
    fields.next(record.settlement);
    fields.next(record.upperLimit);
    fields.next(record.lowerLimit);
    fields.next(record.average);
    fields.next(record.openInterest);
    fields.next(record.amplitude);
    fields.next(record.outerVolume);
    fields.next(record.innerVolume);
    fields.next(record.volumeDifference);
    return record;
}
