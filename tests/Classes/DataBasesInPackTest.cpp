/*
 * Loads the five start-up databases out of a resource pack, once from the pack the build made and
 * once from packs that each lack one entry. The databases fetch their data through the opener set
 * in DataBasePack, which here leads to openFromPack and on to the manager in g_resources. A pack
 * must therefore be loaded and g_resources set before loadDatabases runs. The opener, that pointer
 * and the FileUtils instance are shared by the process, so the fixture resets them after each
 * case.
 */
#include "Classes/ResourcesMgr.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TC_Code.h"
#include "engine/core/FileUtils.h"
#include "support/PackBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The manager whose pack the databases are read from.
ResourcesMgr* g_resources = nullptr;

// Looks at g_resources at the time of the call, so each case can point it to another pack without
// setting the opener again.
std::unique_ptr<CCmdPacket> openFromPack(const std::string& name, uint8_t key)
{
    return g_resources->openExtenPacket(name, key);
}

const std::vector<std::string> kDatabases = {DataBaseFiles::kLanguage, DataBaseFiles::kConfig,
                                             DataBaseFiles::kSkinColor, DataBaseFiles::kTradingPeriods,
                                             DataBaseFiles::kTcCode};

// The five loads of the start-up, in its order; the first failure ends it.
bool loadDatabases()
{
    // The && chain stops at the first init that returns false, so the databases behind it are not
    // touched.
    return LanguageDataBase::init(DataBaseFiles::kLanguage, true) && ConfigDataBase::init(DataBaseFiles::kConfig) &&
           SkinDataBase::getInstance()->init(DataBaseFiles::kSkinColor) &&
           CTradingPeriod::getInstance()->initDaylightTable(DataBaseFiles::kTradingPeriods) &&
           TC_Code::init(DataBaseFiles::kTcCode);
}

class DataBasesInPack : public testing::Test {
protected:
    void SetUp() override { DataBasePack::setOpener(openFromPack); }
    void TearDown() override
    {
        // Takes the opener away before the manager goes: resources is a member of the fixture and
        // is destroyed only after TearDown. Destroying the FileUtils instance drops the search
        // paths added by the case.
        DataBasePack::setOpener(nullptr);
        g_resources = nullptr;
        engine::FileUtils::destroyInstance();
    }

    // Opens a pack "res.ext" in the folder through the engine's file search.
    void openPackIn(const std::string& folder)
    {
        // A pack name an earlier case looked up would be found where it was.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        // The path must be known before loadExtenData, which finds the pack by searching for its
        // name.
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
        ASSERT_TRUE(resources.loadExtenData());
        g_resources = &resources;
    }

    ResourcesMgr resources;
};

TEST_F(DataBasesInPack, TheStartUpLoadsAllFiveFromTheBuiltPack)
{
    // The search wants a folder, so the file name is cut off the pack's path and the closing slash
    // added.
    openPackIn(std::filesystem::path(QUORVAN_PACK_FILE).parent_path().string() + "/");
    // Stored scrambled: the first bytes are no plain record count.
    for (const std::string& name : kDatabases) {
        const ExtenEntry* entry = resources.findExtenEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        // Key 0 leaves the bytes as they are stored, as x ^ 0 = x. The first stored byte XORed
        // with the real key must then equal the first byte of the opened packet.
        std::unique_ptr<CCmdPacket> plain = resources.openExtenPacket(name, 0);
        std::unique_ptr<CCmdPacket> opened = resources.openExtenPacket(name, DataBaseFiles::kXorKey);
        EXPECT_EQ(plain->getData()[0] ^ DataBaseFiles::kXorKey, opened->getData()[0]) << name;
    }
    ASSERT_TRUE(loadDatabases());
    EXPECT_EQ(LanguageDataBase::getTextByIndex("quorvan", 1), "Quorvan V1.0.0");
    // rfind with position 0 finds a match only at the start, so this tests the beginning of the
    // address and leaves the port open.
    EXPECT_EQ(ConfigDataBase::getString("stockList", "").rfind("https://127.0.0.1:", 0), 0u);
    EXPECT_EQ(SkinDataBase::getInstance()->getSkinColor(0)[1], engine::Color3B(240, 68, 56));
    EXPECT_FALSE(CTradingPeriod::getInstance()->isTradingTime(1720843200, "000001.SH")); // Saturday noon
    EXPECT_EQ(TC_Code::getCode("EURUSD.FXCM"), "EURUSD");
}

TEST_F(DataBasesInPack, APackWithoutOneOfThemFailsTheStartUp)
{
    CExtendFile built;
    ASSERT_GT(built.openExtenFile(QUORVAN_PACK_FILE, ""), 0u);
    for (const std::string& missing : kDatabases) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& name : kDatabases) {
            const ExtenEntry* entry = built.findEntry(name);
            ASSERT_NE(entry, nullptr) << name;
            // The entry's bytes are copied as the pack holds them, without applying a key, so the
            // smaller pack can be read with the same key as the built one.
            if (name != missing)
                entries.emplace_back(name, std::string(reinterpret_cast<const char*>(entry->data), entry->length));
        }
        TempFolder folder;
        folder.write("res.ext", packBytes(entries));
        ResourcesMgr pack;
        // Each round uses the same pack name in a new folder; a remembered path would lead to the
        // folder of the round before.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::FileUtils::getInstance()->addSearchPath(folder.path(), true);
        ASSERT_TRUE(pack.loadExtenData());
        g_resources = &pack;
        // Without the first database nothing is loaded at all; without the last one the other four
        // succeed first, and the result must still be false.
        EXPECT_FALSE(loadDatabases()) << "without " << missing;
        // Forgets the search path of a folder that is deleted at the end of the round.
        engine::FileUtils::destroyInstance();
    }
}

} // namespace
