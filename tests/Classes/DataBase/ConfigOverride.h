#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"

#include <string>

// The configuration's key takes the value, as an overrides file would set
// it.
inline bool overrideConfig(const std::string& key, const std::string& value)
{
    CCmdPacket record;
    record.initEmpty();
    record.writeUInt16(1);
    record.writeString16(key);
    record.writeString16(value);
    record.seek(0);
    return ConfigDataBase::applyExconfig(record);
}
