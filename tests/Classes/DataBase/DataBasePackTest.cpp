/*
 * Loads the program's databases through DataBasePack from a pack held in memory. SetUp converts
 * the real sources, scrambles the bytes and installs openEntry as the opener. From then on each
 * database's own init asks the pack for its entry, and openEntry unscrambles a copy with the key
 * it is passed. The tests damage or remove entries in the shared map to see how a load fails.
 */
#include "Classes/DataBase/DataBasePack.h"

#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TC_Code.h"
#include "DataBaseTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A pack in memory: entries stored scrambled with the databases' key, as the
// pack builder stores them, and opened as the resource pack opens them.
std::map<std::string, Bytes>& packEntries()
{
    // The opener is a free function with no access to the fixture, so it and the tests share the
    // entries through this static map.
    static std::map<std::string, Bytes> entries;
    return entries;
}

std::unique_ptr<CCmdPacket> openEntry(const std::string& name, uint8_t key)
{
    // A null stream stands for a missing entry. The key is applied to a copy, so the stored bytes
    // stay scrambled and the entry can be opened again.
    auto found = packEntries().find(name);
    if (found == packEntries().end())
        return nullptr;
    Bytes bytes = found->second;
    for (uint8_t& byte : bytes)
        byte ^= key;
    return streamOf(bytes);
}

struct Database {
    const char* entry;
    XcKind kind;
    const char* source;
    std::function<bool()> init;
};

// SetUp and both tests walk this table, so a new row brings its database into the packing, loading
// and failure checks.
const std::vector<Database>& databases()
{
    static const std::vector<Database> list = {
        {DataBaseFiles::kLanguage, XcKind::Language, "language.tsv",
         [] { return LanguageDataBase::init(DataBaseFiles::kLanguage, true); }},
        {DataBaseFiles::kConfig, XcKind::Config, "config.txt",
         [] { return ConfigDataBase::init(DataBaseFiles::kConfig); }},
        {DataBaseFiles::kSkinColor, XcKind::Skin, "SkinColor.txt",
         [] { return SkinDataBase::getInstance()->init(DataBaseFiles::kSkinColor); }},
        {DataBaseFiles::kTradingPeriods, XcKind::Periods, "TradingPeriodConfig.txt",
         [] { return CTradingPeriod::getInstance()->initDaylightTable(DataBaseFiles::kTradingPeriods); }},
        {DataBaseFiles::kTcCode, XcKind::TcCode, "tcCode.txt", [] { return TC_Code::init(DataBaseFiles::kTcCode); }},
    };
    return list;
}

class DataBasePackTest : public testing::Test {
protected:
    void SetUp() override
    {
        packEntries().clear();
        for (const Database& database : databases()) {
            Bytes bytes = databaseOf(database.kind, realSource(database.source));
            // Must match what openEntry undoes: with a different key from DataBasePack, the counts
            // and lengths would come out wrong.
            for (uint8_t& byte : bytes)
                byte ^= DataBaseFiles::kXorKey;
            packEntries()[database.entry] = bytes;
        }
        DataBasePack::setOpener(openEntry);
    }
    // Later suites in the same process must not read from this pack.
    void TearDown() override { DataBasePack::setOpener(nullptr); }
};

TEST_F(DataBasePackTest, TheFiveDatabasesLoadFromThePack)
{
    for (const Database& database : databases())
        EXPECT_TRUE(database.init()) << database.entry;
    EXPECT_EQ(LanguageDataBase::getTextByIndex("loadresFailed", 1), "Loading failed");
    EXPECT_TRUE(ConfigDataBase::getBool("checkUpdate", false));
    EXPECT_EQ(TC_Code::getCode("XAUUSD.GOODS"), "XAU");
}

TEST_F(DataBasePackTest, EachMissingOrDamagedDatabaseFailsItsLoad)
{
    for (const Database& database : databases()) {
        Bytes stored = packEntries()[database.entry];
        AppLogCapture log;
        // Each failure shows the load-error box (headless here: it logs).
        testing::internal::CaptureStderr();
        // Losing one byte leaves an entry that opens but cannot be read to its end, while the
        // erase below makes it missing. The log tells the two apart, with one line each.
        packEntries()[database.entry].pop_back();
        EXPECT_FALSE(database.init()) << database.entry;
        packEntries().erase(database.entry);
        EXPECT_FALSE(database.init()) << database.entry;
        const std::string boxes = testing::internal::GetCapturedStderr();
        // Each box ends with the file it could not load.
        EXPECT_EQ(countOf(boxes, std::string("\n") + database.entry + "\n"), 2) << boxes;
        // Reading the log ends its capture, so this has to come after both failed loads.
        const std::string text = log.text();
        EXPECT_EQ(countOf(text, std::string("database damaged:") + database.entry), 1) << text;
        EXPECT_EQ(countOf(text, std::string("database missing:") + database.entry), 1) << text;
        packEntries()[database.entry] = stored;
    }
    // With no opener at all, a load fails as well.
    DataBasePack::setOpener(nullptr);
    EXPECT_FALSE(ConfigDataBase::init(DataBaseFiles::kConfig));
}

} // namespace
