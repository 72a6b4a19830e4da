#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"

#include <string>
#include <utility>
#include <vector>

// Replaces the configuration with one of these keys and values only.
inline bool loadConfigPairs(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    CCmdPacket config;
    config.initEmpty();
    config.writeUInt16(uint16_t(pairs.size()));
    for (const auto& pair : pairs) {
        config.writeString16(pair.first);
        config.writeString16(pair.second);
    }
    config.seek(0);
    return ConfigDataBase::loadConfig(config);
}
