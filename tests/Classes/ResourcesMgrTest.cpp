/*
 * Runs ResourcesMgr against small packs written into a temporary program folder: loading, closing,
 * refusing bad packs, handing out unscrambled packets and saving entries to disk. A fixture case
 * gets a new file finder whose search path leads to that folder, writes res.ext from packBytes and
 * calls loadExtenData, without which lookups find nothing. The last two tests call static
 * functions and need neither the folder nor a pack.
 */
#include "Classes/ResourcesMgr.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CExtendFile.h"
#include "support/PackBytes.h"
#include "engine/core/FileUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length comes from the packet, not from a terminating zero, so contents with zero bytes
// inside compare whole.
std::string contentOf(const CCmdPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.getData()), size_t(packet.getLength()));
}

class ResourcesMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh file finder: the names an earlier case looked up (the built
        // pack, say) and the search paths it added would still be found.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(temp.path("program/"), true);
    }
    // Drops the finder that still searches this case's folder, so later tests in the same process
    // do not look there.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    // Replaces only the file on disk; a pack that resources already has open stays as it was until
    // closeExtenData.
    void writePack(const std::string& bytes) { temp.write("program/res.ext", bytes); }

    TempFolder temp;
    // GoogleTest builds a new fixture object for each case, so every case begins with no pack
    // open.
    ResourcesMgr resources;
};

TEST_F(ResourcesMgrTest, LoadsThePackOnceAndTriesAgainAfterAFailure)
{
    EXPECT_FALSE(resources.loadExtenData());
    EXPECT_EQ(resources.findExtenEntry("res/a"), nullptr);

    // A failed open keeps nothing: the next call reads the pack now there.
    writePack(packBytes({{"res/a", "first"}}));
    EXPECT_TRUE(resources.loadExtenData());
    ASSERT_NE(resources.findExtenEntry("res/a"), nullptr);

    // Once open, the pack is not read again.
    writePack(packBytes({{"res/b", "second"}}));
    EXPECT_TRUE(resources.loadExtenData());
    EXPECT_NE(resources.findExtenEntry("res/a"), nullptr);
    // The second entry exists only in the file on disk, so finding it would mean that the pack had
    // been read again.
    EXPECT_EQ(resources.findExtenEntry("res/b"), nullptr);
}

TEST_F(ResourcesMgrTest, AClosedPackIsReadAgainByTheNextLoad)
{
    writePack(packBytes({{"res/a", "first"}}));
    ASSERT_TRUE(resources.loadExtenData());
    resources.closeExtenData();
    // Closing takes the entries with it: the name that was there a moment ago now gives null.
    EXPECT_EQ(resources.findExtenEntry("res/a"), nullptr);

    writePack(packBytes({{"res/b", "second"}}));
    ASSERT_TRUE(resources.loadExtenData());
    EXPECT_EQ(resources.findExtenEntry("res/a"), nullptr);
    EXPECT_NE(resources.findExtenEntry("res/b"), nullptr);
}

TEST_F(ResourcesMgrTest, RefusesAnEmptyOrDamagedPack)
{
    // A pack without entries counts as a failed load, just like a damaged one.
    writePack(packBytes({}));
    EXPECT_FALSE(resources.loadExtenData());
    // The refused load above left nothing open, so this call has to read the shortened file.
    writePack(packBytes({{"res/a", "data"}}).substr(0, 12));
    EXPECT_FALSE(resources.loadExtenData());
}

TEST_F(ResourcesMgrTest, EveryOpenOfAnEntryGivesItsOwnUnscrambledCopy)
{
    // The explicit length 9 keeps the zero bytes: two bytes for the number 2, low byte first, two
    // for the text length 5, then the five letters.
    const std::string plain("\x02\x00\x05\x00hello", 9);
    std::string scrambled = plain;
    // XOR undoes itself: 'h' is 0x68, stored as 0x32, and 0x32 ^ 0x5A gives 0x68 again.
    for (char& c : scrambled)
        c ^= 0x5A;
    writePack(packBytes({{"res/database/config.xc", scrambled}, {"res/empty.xc", ""}}));
    ASSERT_TRUE(resources.loadExtenData());

    std::unique_ptr<CCmdPacket> first = resources.openExtenPacket("res/database/config.xc", 0x5A);
    std::unique_ptr<CCmdPacket> second = resources.openExtenPacket("res/database/config.xc", 0x5A);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(contentOf(*first), plain);
    EXPECT_EQ(contentOf(*second), plain);
    // Separate buffers mean that unscrambling or reading one packet cannot disturb the other.
    EXPECT_NE(first->getData(), second->getData());
    EXPECT_EQ(first->readUInt16(), 2);
    EXPECT_EQ(first->readString16(), "hello");

    // The pack keeps the bytes as stored.
    const ExtenEntry* entry = resources.findExtenEntry("res/database/config.xc");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->data), entry->length), scrambled);

    // Key 0 gives the stored bytes unchanged.
    std::unique_ptr<CCmdPacket> raw = resources.openExtenPacket("res/database/config.xc", 0);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(contentOf(*raw), scrambled);

    // An empty entry still gives a packet, while a missing name gives null, so callers can tell
    // the two apart.
    std::unique_ptr<CCmdPacket> empty = resources.openExtenPacket("res/empty.xc", 0x5A);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getLength(), 0);
    // Reading past the end gives 0, which could also be a stored value; only readFailed tells them
    // apart.
    EXPECT_EQ(empty->readUInt16(), 0);
    EXPECT_TRUE(empty->readFailed());

    EXPECT_EQ(resources.openExtenPacket("res/database/missing.xc", 0x5A), nullptr);
}

TEST_F(ResourcesMgrTest, NothingIsFoundBeforeThePackIsOpen)
{
    EXPECT_EQ(resources.findExtenEntry("res/a"), nullptr);
    EXPECT_EQ(resources.openExtenPacket("res/a", 1), nullptr);
    EXPECT_FALSE(resources.saveExtenFile("res/a", temp.path("out/a")));
}

TEST_F(ResourcesMgrTest, SavesAnEntryToAFileMakingItsFolders)
{
    writePack(packBytes({{"res/audio/click.mp3", "ID3 click"}, {"res/empty", ""}}));
    ASSERT_TRUE(resources.loadExtenData());
    // The test makes none of these folders itself, so the save succeeds only if saveExtenFile
    // creates them.
    const std::string path = temp.path("writable/res/audio/click.mp3");
    EXPECT_TRUE(resources.saveExtenFile("res/audio/click.mp3", path));
    EXPECT_EQ(readWholeFile(path), "ID3 click");
    EXPECT_FALSE(resources.saveExtenFile("res/audio/missing.mp3", temp.path("writable/missing.mp3")));
    // A missing entry must fail without leaving an empty file at the target.
    EXPECT_FALSE(std::filesystem::exists(temp.path("writable/missing.mp3")));
}

TEST(ResourcesMgrSheets, FolderFollowsTheInterfaceScale)
{
    EXPECT_EQ(ResourcesMgr::sheetFolder(1.0f), "res/plist/");
    EXPECT_EQ(ResourcesMgr::sheetFolder(1.5f), "res/plist/md/");
    EXPECT_EQ(ResourcesMgr::sheetFolder(2.0f), "res/plist/hd/");
    // 1.25 lies nearer to 1.0 and 1.5 than to 2.0 but takes the hd folder, so the choice does not
    // go by the nearest scale.
    EXPECT_EQ(ResourcesMgr::sheetFolder(1.25f), "res/plist/hd/");
}

TEST(ResourcesMgrInstance, IsOneForTheProcess)
{
    EXPECT_EQ(ResourcesMgr::getInstance(), ResourcesMgr::getInstance());
}

}  // namespace
