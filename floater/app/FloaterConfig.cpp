/*
 * Loads the resource pack into one process-wide object, then registers an opener over it and
 * initialises the configuration database.
 */
#include "floater/app/FloaterConfig.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"

namespace {

CExtendFile& pack()
{
    // Built on first use and kept until exit, so the registered opener outlives the load.
    static CExtendFile file;
    return file;
}

std::unique_ptr<CCmdPacket> openEntry(const std::string& name, uint8_t key)
{
    return pack().openPacket(name, key);
}

}  // namespace

bool loadFloaterConfiguration(const std::string& folder)
{
    size_t size = 0;
    // The folder is prefixed as it stands, so it needs its trailing separator: "data/" gives
    // "data/res.ext".
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData(folder + "res.ext", size);
    if (!bytes || pack().openExtenData(std::move(bytes), size) == 0)
        return false;
    DataBasePack::setOpener(openEntry);
    return ConfigDataBase::init(DataBaseFiles::kConfig);
}
