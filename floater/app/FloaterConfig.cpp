#include "floater/app/FloaterConfig.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"

#include <cstring>
#include <limits>

namespace {

CExtendFile& pack()
{
    static CExtendFile file;
    return file;
}

std::unique_ptr<CCmdPacket> openEntry(const std::string& name, uint8_t key)
{
    const ExtenEntry* entry = pack().findEntry(name);
    if (!entry || entry->length > uint32_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    // The reader scrambles its own copy.
    auto* copy = new uint8_t[entry->length > 0 ? entry->length : 1];
    if (entry->length > 0)
        std::memcpy(copy, entry->data, entry->length);
    auto packet = std::make_unique<CCmdPacket>();
    packet->initWithBuffer(copy, int32_t(entry->length), true);
    if (key != 0)
        packet->xorAll(key);
    return packet;
}

}  // namespace

bool loadFloaterConfiguration(const std::string& folder)
{
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData(folder + "res.ext", size);
    if (!bytes || pack().openExtenData(std::move(bytes), size) == 0)
        return false;
    DataBasePack::setOpener(openEntry);
    return ConfigDataBase::init(DataBaseFiles::kConfig);
}
