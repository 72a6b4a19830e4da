/*
 * Turns a name from the server's reply into a file record, then derives the record's download
 * address and cache name. fromName has to run first, because buildUrl joins the name and number it
 * fills in.
 */
#include "Classes/UIModule/ChartWindow/HistoryFileInfo.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ConfigDataBase.h"

#include <cstdlib>
#include <vector>

namespace {

// The leading decimal integer as the C library reads it, kept to 32 bits
// (times after 2038 keep their bit pattern).
int32_t decimal(const std::string& text)
{
    // Text without leading digits gives 0 rather than a failure, so fromName checks the number of
    // fields but not that they are numeric.
    return int32_t(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

bool HistoryFileInfo::isSafePathPart(const std::string& text)
{
    return !text.empty() && text.find_first_of("/\\") == std::string::npos && text.find("..") == std::string::npos;
}

bool HistoryFileInfo::fromName(const std::string& fileName, HistoryFileInfo& info)
{
    if (!isSafePathPart(fileName))
        return false;
    std::vector<std::string> parts;
    BinaryReader::SplitStringNoEmpty(fileName, '.', parts);
    if (parts.size() != 5)
        return false;
    // A reused record starts afresh here, without the attempts or loaded mark of an earlier file.
    info = HistoryFileInfo();
    // "K.3.100.200.7" gives name K, number 3, times 100 and 200 and sequence 7; buildUrl then
    // makes the cache name "K.3".
    info.name = parts[0];
    info.number = decimal(parts[1]);
    info.firstTime = decimal(parts[2]);
    info.lastTime = decimal(parts[3]);
    info.sequence = decimal(parts[4]);
    return true;
}

void HistoryFileInfo::buildUrl(const std::string& code, int dataPeriod, bool isNewest)
{
    newest = isNewest;
    std::string encoded = code;
    BinaryReader::ReplaceAll(encoded, "+", "%2B");
    url = ConfigDataBase::getHistoryFileOss() + encoded + "/" + std::to_string(dataPeriod) + "/" + name;
    cacheName = name + "." + std::to_string(number);
}
