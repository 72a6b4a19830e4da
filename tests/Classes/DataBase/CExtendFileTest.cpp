/*
 * Checks the reader of pack files, first on packs held in memory, then on files found through the
 * engine's search paths. A pack is a little-endian entry count of four bytes, then for each entry
 * a two-byte name length, the scrambled name, a four-byte data length and the data. Opening
 * returns the number of entries that can be looked up and replaces whatever the same object held
 * before; a refused pack leaves it empty. Given an export folder, opening also writes the entries
 * out as files.
 */
#include "Classes/DataBase/CExtendFile.h"

#include "engine/core/FileUtils.h"
#include "support/PackBytes.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using PackImage = std::string;

uint32_t open(CExtendFile& file, const PackImage& bytes)
{
    // The reader takes ownership of its buffer, so each call hands over a fresh copy and the test
    // keeps its own bytes. The spare byte is not part of the length passed on.
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    return file.openExtenData(std::move(copy), bytes.size());
}

std::string dataOf(const CExtendFile& file, const std::string& name)
{
    const ExtenEntry* entry = file.findEntry(name);
    // The marker keeps a missing entry apart from one whose data is empty.
    if (entry == nullptr)
        return "<missing>";
    return std::string(reinterpret_cast<const char*>(entry->data), entry->length);
}

TEST(CExtendFile, OpensTheSmallestPack)
{
    // Count 1, name length 3, name, data length 2, "hi": 4 + 2 + 3 + 4 + 2 = 15 bytes. The name
    // bytes 62 61 60 XORed with the length 3 give 61 62 63, "abc". The size is passed because the
    // literal holds zero bytes.
    const PackImage bytes("\x01\x00\x00\x00\x03\x00\x62\x61\x60\x02\x00\x00\x00\x68\x69", 15);
    CExtendFile file;
    EXPECT_EQ(open(file, bytes), 1u);
    EXPECT_EQ(dataOf(file, "abc"), "hi");
    ASSERT_NE(file.findEntry("abc"), nullptr);
    EXPECT_EQ(file.findEntry("abc")->name, "abc");
    // Lookups are exact and case-sensitive.
    EXPECT_EQ(file.findEntry("ABC"), nullptr);
    EXPECT_EQ(file.findEntry("ab"), nullptr);
}

TEST(CExtendFile, NamesAreScrambledWithTheLowByteOfTheirLength)
{
    // The lengths stand on both sides of the byte limit: 1 and 255 give the key bytes 0x01 and
    // 0xFF, while 256 and 512 both have the low byte 0, which changes nothing.
    const std::string name1(1, 'x');
    const std::string name255 = "res/" + std::string(251, 'a');
    const std::string name256 = "res/" + std::string(252, 'b');
    const std::string name512 = "res/" + std::string(508, 'c');
    const PackImage bytes = packBytes({{name1, "1"}, {name255, "255"}, {name256, "256"}, {name512, "512"}});
    // A 256- or 512-byte name is stored as it is; a 1-byte name XORed with 1.
    const std::string& stored = bytes;
    EXPECT_NE(stored.find(name256), std::string::npos);
    EXPECT_NE(stored.find(name512), std::string::npos);
    // Offset 6 is the first name byte, after the four-byte count and the two-byte name length.
    EXPECT_EQ(bytes[6], char('x' ^ 1));

    CExtendFile file;
    EXPECT_EQ(open(file, bytes), 4u);
    EXPECT_EQ(dataOf(file, name1), "1");
    EXPECT_EQ(dataOf(file, name255), "255");
    EXPECT_EQ(dataOf(file, name256), "256");
    EXPECT_EQ(dataOf(file, name512), "512");
}

TEST(CExtendFile, TheLaterOfTwoEntriesWithOneNameIsKept)
{
    CExtendFile file;
    // Three entries are read, but the result counts distinct names, so it is 2.
    EXPECT_EQ(open(file, packBytes({{"res/a.png", "first"}, {"res/b.png", "b"}, {"res/a.png", "second"}})), 2u);
    EXPECT_EQ(dataOf(file, "res/a.png"), "second");
    EXPECT_EQ(dataOf(file, "res/b.png"), "b");
}

TEST(CExtendFile, EmptyEntriesAndAnEmptyPack)
{
    CExtendFile file;
    EXPECT_EQ(open(file, packBytes({{"res/empty", ""}, {"res/x", "x"}})), 2u);
    ASSERT_NE(file.findEntry("res/empty"), nullptr);
    EXPECT_EQ(file.findEntry("res/empty")->length, 0u);
    EXPECT_EQ(dataOf(file, "res/x"), "x");

    // No entries opens nothing, like a missing pack.
    EXPECT_EQ(open(file, packBytes({})), 0u);
    EXPECT_EQ(file.findEntry("res/x"), nullptr);
}

// Every count and length is checked against the file before it is used: a
// pack that claims more than it holds is refused whole, and a pack opened
// before it is dropped.
TEST(CExtendFile, RefusesPacksThatRunPastTheirEnd)
{
    const PackImage good = packBytes({{"res/a.xc", "alpha"}, {"res/b.png", "bravo!"}});
    struct Case {
        const char* what;
        PackImage bytes;
    };
    std::vector<Case> cases;
    // The good pack is 44 bytes long, so this adds all 44 shorter beginnings, the empty one
    // included. At 23 bytes the first entry is complete, yet the pack is still refused because its
    // count says 2.
    for (size_t length = 0; length < good.size(); ++length)
        cases.push_back({"cut short", good.substr(0, length)});

    PackImage countTooHigh = good;
    countTooHigh[0] = 3;
    cases.push_back({"count one too high", countTooHigh});
    PackImage countHuge = good;
    countHuge.replace(0, 4, "\xFF\xFF\xFF\xFF");
    cases.push_back({"count 0xFFFFFFFF", countHuge});

    PackImage nameTooLong;
    putPackNumber(nameTooLong, 1, 4);
    putPackEntry(nameTooLong, "res/a", "data", 0xFFFF);
    cases.push_back({"name length past the end", nameTooLong});

    PackImage dataOneTooLong;
    putPackNumber(dataOneTooLong, 1, 4);
    // The fifth argument replaces the stored data length: 5 is claimed for the four bytes of
    // "data".
    putPackEntry(dataOneTooLong, "res/a", "data", -1, 5);
    cases.push_back({"data length one past the end", dataOneTooLong});

    PackImage dataHuge;
    putPackNumber(dataHuge, 2, 4);
    // Added to an offset in 32 bits, this length would wrap round and seem to fit, so a check has
    // to compare it with the bytes that are left.
    putPackEntry(dataHuge, "res/a", "data", -1, 0xFFFFFFFF);
    putPackEntry(dataHuge, "res/b", "more data");
    cases.push_back({"data length 0xFFFFFFFF", dataHuge});

    PackImage lengthWithoutData;
    putPackNumber(lengthWithoutData, 1, 4);
    putPackEntry(lengthWithoutData, "res/a", "");
    // With no data the entry ends in its four-byte length field, so dropping two bytes leaves half
    // of that field.
    lengthWithoutData.resize(lengthWithoutData.size() - 2);
    cases.push_back({"data length field cut", lengthWithoutData});

    for (const Case& test : cases) {
        CExtendFile file;
        // Opening a good pack first lets the checks below show that a refusal also drops the old
        // entries.
        ASSERT_EQ(open(file, good), 2u);
        EXPECT_EQ(open(file, test.bytes), 0u) << test.what << ", " << test.bytes.size() << " bytes";
        EXPECT_EQ(file.getEntryCount(), 0u) << test.what;
        EXPECT_EQ(file.findEntry("res/a.xc"), nullptr) << test.what;
    }

    // PackImage after the last entry do not harm the entries before them.
    PackImage trailing = good;
    trailing.push_back('\x7F');
    CExtendFile file;
    EXPECT_EQ(open(file, trailing), 2u);
    EXPECT_EQ(dataOf(file, "res/b.png"), "bravo!");
}

// Gives each test a temporary folder whose "pack/" part is on the engine's search path. The file
// utilities are a process-wide instance, so TearDown destroys it and the path does not reach the
// next test.
class CExtendFileOnDisk : public testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath(temp.path("pack/"), true); }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    void writePack(const std::string& name, const PackImage& bytes)
    {
        temp.write("pack/" + name, bytes);
    }

    TempFolder temp;
};

TEST_F(CExtendFileOnDisk, OpensThroughTheFileSearch)
{
    writePack("res.ext", packBytes({{"res/fonts/pheav.ttf", "font"}}));
    writePack("empty.ext", "");
    writePack("damaged.ext", std::string("\x05\x00\x00\x00\x01", 5));

    CExtendFile file;
    EXPECT_EQ(file.openExtenFile("res.ext", ""), 1u);
    EXPECT_EQ(dataOf(file, "res/fonts/pheav.ttf"), "font");
    EXPECT_EQ(file.openExtenFile(temp.path("pack/res.ext"), ""), 1u);

    // The entry of the pack opened above is still held when the loop starts, so the first failing
    // name shows that it is dropped.
    for (const char* name : {"missing.ext", "empty.ext", "damaged.ext", ""}) {
        EXPECT_EQ(file.openExtenFile(name, ""), 0u) << name;
        EXPECT_EQ(file.findEntry("res/fonts/pheav.ttf"), nullptr) << name;
    }
}

TEST_F(CExtendFileOnDisk, ExportsEveryEntryInsideTheFolder)
{
    writePack("res.ext", packBytes({{"res/audio/click.mp3", "click"},
                               {"res/plist/hd/image.plist", "<plist/>"},
                               {"../escape.txt", "outside"},
                               {"/tmp/absolute.txt", "outside"},
                               {"res/../../up.txt", "outside"}}));
    const std::string folder = temp.path("export/");
    CExtendFile file;
    // All five entries count as opened, including the three that are not exported.
    EXPECT_EQ(file.openExtenFile("res.ext", folder), 5u);
    EXPECT_EQ(readWholeFile(folder + "res/audio/click.mp3"), "click");
    EXPECT_EQ(readWholeFile(folder + "res/plist/hd/image.plist"), "<plist/>");
    // Names that would leave the folder are not written anywhere.
    EXPECT_FALSE(std::filesystem::exists(temp.path("escape.txt")));
    // From the export folder, "res/../../up.txt" leads one level above it, which is where this
    // looks.
    EXPECT_FALSE(std::filesystem::exists(temp.path("up.txt")));
    // A file of this name may exist for other reasons, so only the entry's own content counts as a
    // failure.
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.txt") && readWholeFile("/tmp/absolute.txt") == "outside");
    // The entries stay readable whatever was exported.
    EXPECT_EQ(dataOf(file, "../escape.txt"), "outside");
}

}  // namespace
