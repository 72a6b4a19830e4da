/*
 * Keeps the configuration as a table of text values, with some addresses copied out of it into
 * fields of their own. The pack's records must be loaded first, because loading clears the table
 * and would drop overrides applied earlier. Lookups by key read the table, while the address
 * getters read the copies. The address setters change only the copies, so the two can differ while
 * the program runs.
 */
#include "Classes/DataBase/ConfigDataBase.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/DataBaseRecords.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The history and IPv6 addresses start with built-in values; the login, user-data and upload
// addresses are empty until a configuration is loaded.
struct Configuration {
    std::unordered_map<std::string, std::string> table;
    std::string historyFileOss = Quorvan::ObjectStorageBase;
    std::string loginUrl;
    std::string userDataUrl;
    std::string ipv6Url = Quorvan::Ipv6HostName;
    std::vector<std::string> uploadUrls;
};

Configuration& configuration()
{
    static Configuration instance;
    return instance;
}

// Whether the bytes are UTF-8 text: well-formed, without control characters
// but the tab. A garbled override must not reach a setting as binary bytes.
bool isText(const std::string& bytes)
{
    // The bytes are decoded first so that the control-character test sees whole characters. A line
    // break fails the test as well, so a value cannot span lines.
    std::u32string characters;
    if (!engine::StringUtils::UTF8ToUTF32(bytes, characters))
        return false;
    return std::none_of(characters.begin(), characters.end(),
                        [](char32_t c) { return (c < 0x20 && c != '\t') || c == 0x7F; });
}

void deriveHistoryFileOss()
{
    Configuration& config = configuration();
    // The present address is passed as the default, so it survives when the table has no such key.
    config.historyFileOss = ConfigDataBase::getString("historyKlineOss", config.historyFileOss);
}

} // namespace

bool ConfigDataBase::init(const std::string& name)
{
    return DataBasePack::load(name, loadConfig);
}

bool ConfigDataBase::initExconfig(const std::string& path)
{
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData(path, size);
    // The packet takes its length as a 32-bit signed number, so a larger file is refused before
    // the cast could change its size.
    if (bytes == nullptr || size > size_t(INT32_MAX))
        return false;
    CCmdPacket stream;
    // The buffer is released to the packet here, so this function must not use or free it
    // afterwards.
    stream.initWithBuffer(bytes.release(), int32_t(size), true);
    // The bytes have to be unscrambled before the records can be read.
    stream.xorAll(DataBaseFiles::kXorKey);
    if (!applyExconfig(stream)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "damaged exconfig:%s", path.c_str());
        return false;
    }
    return true;
}

bool ConfigDataBase::loadConfig(CCmdPacket& stream)
{
    std::vector<std::vector<std::string>> records;
    // The records are read into a local list first, so damaged data is found before the table is
    // touched.
    if (!readTextRecords(stream, 2, records)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "config data damaged");
        return false;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "config data count:%d", int(records.size()));
    Configuration& config = configuration();
    config.table.clear();
    for (auto& record : records)
        config.table[record[0]] = std::move(record[1]);

    deriveHistoryFileOss();
    // These copies are taken from the pack's values. An override applied later changes what
    // getString returns for the key, but not the copy.
    config.loginUrl = getString("loginServerUrl", "");
    config.userDataUrl = getString("loginUserDataUrl", "");
    BinaryReader::SplitStringNoEmpty(getString("uploaddmp", ""), '|', config.uploadUrls);
    if (config.uploadUrls.empty())
        APPLOG(applog::LOG_LEVEL_ERROR, "error load upload dmg url!!!!");
    return true;
}

bool ConfigDataBase::applyExconfig(CCmdPacket& stream)
{
    std::vector<std::vector<std::string>> records;
    // As in loadConfig, nothing is applied until all the records have been read.
    if (!readTextRecords(stream, 2, records))
        return false;
    APPLOG(applog::LOG_LEVEL_INFO, "exconfig data count:%d", int(records.size()));
    Configuration& config = configuration();
    for (auto& record : records) {
        // The key is checked before anything else because the warnings about its value print it.
        if (!isText(record[0])) {
            APPLOG(applog::LOG_LEVEL_WARN, "exconfig key is not UTF-8 text, ignored");
            continue;
        }
        // The pack's own value for this key stays in force. Only this record is passed over, and
        // the others are still applied.
        if (record[0] == kUpdateCheckKey) {
            APPLOG(applog::LOG_LEVEL_WARN, "exconfig may not change %s, ignored", kUpdateCheckKey);
            continue;
        }
        if (!isText(record[1])) {
            APPLOG(applog::LOG_LEVEL_WARN, "exconfig value of %s is not UTF-8 text, ignored", record[0].c_str());
            continue;
        }
        config.table[record[0]] = std::move(record[1]);
    }
    // Unlike the other held addresses, this one follows the overrides at once.
    deriveHistoryFileOss();
    return true;
}

std::string ConfigDataBase::getString(const std::string& key, const std::string& defaultValue)
{
    const auto& table = configuration().table;
    auto found = table.find(key);
    return found != table.end() ? found->second : defaultValue;
}

bool ConfigDataBase::getBool(const std::string& key, bool defaultValue)
{
    const auto& table = configuration().table;
    auto found = table.find(key);
    if (found == table.end())
        return defaultValue;
    // Only numbers count: "1", "-1" and "2x" give true, while "0", "true" and an empty value give
    // false.
    return std::strtoll(found->second.c_str(), nullptr, 10) != 0;
}

std::string ConfigDataBase::getHistoryFileOss()
{
    return configuration().historyFileOss;
}

void ConfigDataBase::setHistoryFileOss(const std::string& address)
{
    if (address.empty())
        return;
    // The table keeps its own value, so applying overrides again puts the table's address back if
    // it has one.
    configuration().historyFileOss = address;
    APPLOG(applog::LOG_LEVEL_INFO, "set history file oss:%s", address.c_str());
}

std::string ConfigDataBase::getLoginUrl()
{
    return configuration().loginUrl;
}

void ConfigDataBase::setLoginUrl(const std::string& address)
{
    if (address.empty())
        return;
    // Only the held copy changes; getString still gives the configured address for
    // "loginServerUrl".
    configuration().loginUrl = address;
    APPLOG(applog::LOG_LEVEL_DEBUG, "set Login ip:%s", address.c_str());
}

std::string ConfigDataBase::getUserDataUrl()
{
    return configuration().userDataUrl;
}

void ConfigDataBase::setUserDataUrl(const std::string& address)
{
    if (address.empty())
        return;
    configuration().userDataUrl = address;
    APPLOG(applog::LOG_LEVEL_DEBUG, "set Login ip:%s", address.c_str());
}

std::string ConfigDataBase::getIpv6Url()
{
    return configuration().ipv6Url;
}

void ConfigDataBase::setIpv6Url(const std::string& address)
{
    // An empty address leaves the present one in place, which at first is the built-in host name.
    if (!address.empty())
        configuration().ipv6Url = address;
}

std::string ConfigDataBase::getUploadDmpUrl()
{
    const auto& urls = configuration().uploadUrls;
    // The remainder below needs a list that is not empty, since dividing by zero is undefined.
    if (urls.empty())
        return std::string();
    // The remainder keeps the index inside the list: with three addresses a random 7 picks index
    // 1. Each call draws anew, so a retry may get another address.
    return urls[size_t(std::rand()) % urls.size()];
}
