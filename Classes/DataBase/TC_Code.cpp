/*
 * Fills a lookup table from two-column text records and answers queries from it. init has the pack
 * pass the named entry's stream to loadCodes, which replaces the one shared map that getCode
 * reads; before a successful load lookups give "".
 */
#include "Classes/DataBase/TC_Code.h"

#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/DataBaseRecords.h"
#include "Classes/DebugModule/ILogManager.h"

#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<std::string, std::string>& codes()
{
    static std::unordered_map<std::string, std::string> table;
    return table;
}

} // namespace

bool TC_Code::init(const std::string& name)
{
    return DataBasePack::load(name, loadCodes);
}

bool TC_Code::loadCodes(CCmdPacket& stream)
{
    // Reading goes into a local list, so the old table is cleared only after the whole data has
    // proved readable.
    std::vector<std::vector<std::string>> records;
    if (!readTextRecords(stream, 2, records)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "tc code data damaged");
        return false;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "tc code data count:%d", int(records.size()));
    auto& table = codes();
    table.clear();
    // The second column is the lookup key and the first its value: the record {"X", "Y"} makes
    // getCode("Y") return "X".
    for (auto& record : records)
        table[record[1]] = std::move(record[0]);
    return true;
}

std::string TC_Code::getCode(const std::string& key)
{
    const auto& table = codes();
    auto found = table.find(key);
    return found != table.end() ? found->second : std::string();
}
