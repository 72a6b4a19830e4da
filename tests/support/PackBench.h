#pragma once

// Benchmarks that draw with the built pack: its tables, sheets and main face
// loaded as start-up loads them, once per program.

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ResourcesMgr.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/FontFreeType.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace packbench {

inline ResourcesMgr& resources()
{
    static ResourcesMgr manager;
    return manager;
}

// The pack beside QUORVAN_PACK_FILE: language and skin tables, the sheets
// named ("image", "flags", ...) and the main face; false when any is missing.
inline bool loadPack(std::initializer_list<const char*> sheets)
{
    using namespace engine;
    FileUtils::getInstance()->addSearchPath(std::filesystem::path(QUORVAN_PACK_FILE).parent_path().string() + "/",
                                            true);
    if (!resources().loadExtenData())
        return false;
    DataBasePack::setOpener([](const std::string& name, uint8_t key) { return resources().openExtenPacket(name, key); });
    if (!LanguageDataBase::init(DataBaseFiles::kLanguage, true) ||
        !SkinDataBase::getInstance()->init(DataBaseFiles::kSkinColor))
        return false;
    const std::string folder = ResourcesMgr::sheetFolder(1);
    for (const char* sheet : sheets) {
        if (!resources().initSpriteFrame(folder + sheet + ".plist", folder + sheet + ".png"))
            return false;
    }
    const ExtenEntry* font = resources().findExtenEntry(Quorvan::MainFontFile);
    if (font == nullptr)
        return false;
    FileUtils::addVirtualFile(Quorvan::MainFontFile);
    FontFreeType::addFontData(Quorvan::MainFontFile, font->data, font->length);
    return true;
}

}  // namespace packbench
