/*
 * Parses text-only databases, all or nothing.
 */
#include "Classes/DataBase/DataBaseRecords.h"

#include "Classes/Common/CCmdPacket.h"

bool readTextRecords(CCmdPacket& stream, size_t fields, std::vector<std::vector<std::string>>& records)
{
    records.clear();
    size_t count = stream.readUInt16();
    for (size_t i = 0; i < count && !stream.readFailed(); ++i) {
        std::vector<std::string> record(fields);
        for (std::string& text : record)
            text = stream.readString16();
        records.push_back(std::move(record));
    }
    // A record cut short has already been pushed by now, so the whole list goes. A count of 0 is
    // valid and gives an empty list.
    if (stream.readFailed()) {
        records.clear();
        return false;
    }
    return true;
}
