#pragma once

// Database packets of text records written by hand, and the language table
// loaded from them.

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/LanguageDataBase.h"

#include <cstdint>
#include <string>
#include <vector>

// A database of records of texts, as the readers get it.
inline void writeRecords(CCmdPacket& packet, const std::vector<std::vector<std::string>>& records)
{
    packet.initEmpty();
    packet.writeUInt16(uint16_t(records.size()));
    for (const std::vector<std::string>& record : records) {
        for (const std::string& text : record)
            packet.writeString16(text);
    }
    packet.seek(0);
}

// Loads the records (key, type, Chinese, English) as the language table,
// emptied first when clear is set.
inline bool loadLanguageTable(const std::vector<std::vector<std::string>>& records, bool clear = true)
{
    CCmdPacket packet;
    writeRecords(packet, records);
    return LanguageDataBase::loadLanguage(packet, clear);
}
