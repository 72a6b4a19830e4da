#pragma once

// The built resource pack, opened once for the test program: the language
// and skin tables load from it, and each test takes the sheets it needs.

#include <gtest/gtest.h>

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
#include <string>

class PackEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->addSearchPath(
            std::filesystem::path(QUORVAN_PACK_FILE).parent_path().string() + "/", true);
        ASSERT_TRUE(resources().loadExtenData());
        DataBasePack::setOpener([](const std::string& name, uint8_t key) {
            return resources().openExtenPacket(name, key);
        });
        ASSERT_TRUE(LanguageDataBase::init(DataBaseFiles::kLanguage, true));
        ASSERT_TRUE(SkinDataBase::getInstance()->init(DataBaseFiles::kSkinColor));
    }

    static ResourcesMgr& resources()
    {
        static ResourcesMgr manager;
        return manager;
    }
};

inline ::testing::Environment* const kPackEnvironment = ::testing::AddGlobalTestEnvironment(new PackEnvironment);

// The "image" sheet at the interface scale into the sprite-frame cache (the
// Director's texture cache must exist).
inline bool loadImageSheet(float scale)
{
    const std::string folder = ResourcesMgr::sheetFolder(scale);
    return PackEnvironment::resources().initSpriteFrame(folder + "image.plist", folder + "image.png");
}

// The pack's main face, registered as start-up registers it, for labels and
// fields that name it; false when the pack lacks it.
inline bool registerMainFont()
{
    const ExtenEntry* font = PackEnvironment::resources().findExtenEntry(Quorvan::MainFontFile);
    if (font == nullptr)
        return false;
    engine::FileUtils::addVirtualFile(Quorvan::MainFontFile);
    engine::FontFreeType::addFontData(Quorvan::MainFontFile, font->data, font->length);
    return true;
}
