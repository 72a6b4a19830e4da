/*
 * Holds the one registered pack opener and runs database readers over the streams it returns.
 * Registration has to come first, since until then every load ends as a missing entry.
 */
#include "Classes/DataBase/DataBasePack.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DebugModule/ILogManager.h"

namespace {

DataBasePack::Opener g_opener = nullptr;

} // namespace

void DataBasePack::setOpener(Opener opener)
{
    g_opener = opener;
}

bool DataBasePack::load(const std::string& name, const std::function<bool(CCmdPacket&)>& reader)
{
    std::unique_ptr<CCmdPacket> stream = g_opener != nullptr ? g_opener(name, DataBaseFiles::kXorKey) : nullptr;
    if (stream == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "database missing:%s", name.c_str());
        BinaryReader::ShowLoadResError(name);
        return false;
    }
    // The stream belongs to this call and goes when it returns, so a reader must copy what it
    // keeps.
    if (!reader(*stream)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "database damaged:%s", name.c_str());
        BinaryReader::ShowLoadResError(name);
        return false;
    }
    return true;
}
