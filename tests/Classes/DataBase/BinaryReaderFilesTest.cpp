/*
 * Checks the file helpers of BinaryReader against real files in temporary folders: saving, reading
 * through the search paths, making, listing and deleting folders. It then checks InflateToPacket,
 * which turns gzip data into a record stream: the data is inflated up to a limit given by the
 * caller, XORed with a key byte and handed out as a packet to read from. The last tests capture
 * the standard error stream to see which texts the load error box picks. They depend on headless
 * mode and on the language table that was loaded last.
 */
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/BinaryReader.h"

#include "Classes/Common/CCmdPacket.h"
#include "engine/core/FileUtils.h"
#include "support/Gzip.h"
#include "support/LanguageRecords.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// FileUtils is a singleton; destroying it after each test drops the search path that a test added.
class BinaryReaderFileUtils : public testing::Test {
protected:
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    TempFolder temp;
};

TEST_F(BinaryReaderFileUtils, SaveFileMakesTheMissingFolders)
{
    const std::string body = "symbol list body";
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    const std::string path = temp.path("hCache/XAUUSD.GOODS/day.bin");
    EXPECT_TRUE(BinaryReader::SaveFile(path, bytes, body.size()));
    EXPECT_EQ(readWholeFile(path), body);
    // The file is replaced whole.
    EXPECT_TRUE(BinaryReader::SaveFile(path, bytes, 6));
    // Six bytes replace sixteen, with no tail of the old content left behind.
    EXPECT_EQ(readWholeFile(path), "symbol");
    // Backslashes separate folders; UTF-8 names are kept.
    const std::string chinese = "\xE8\xA1\x8C\xE6\x83\x85";
    EXPECT_TRUE(BinaryReader::SaveFile(temp.path("drawing\\" + chinese + "\\draw1"), bytes, body.size()));
    EXPECT_EQ(readWholeFile(temp.path("drawing/" + chinese + "/draw1")), body);
}

TEST_F(BinaryReaderFileUtils, SaveFileFailures)
{
    const uint8_t byte = 1;
    // A null pointer or a size of 0 is refused before the file is created, as the check for
    // "a.bin" shows.
    EXPECT_FALSE(BinaryReader::SaveFile(temp.path("a.bin"), nullptr, 4));
    EXPECT_FALSE(BinaryReader::SaveFile(temp.path("a.bin"), &byte, 0));
    EXPECT_FALSE(fs::exists(temp.path("a.bin")));
    temp.write("plain", "a file where a folder should be");
    // "plain" is a file, so the folder "sub" cannot be made below it.
    EXPECT_FALSE(BinaryReader::SaveFile(temp.path("plain/sub/a.bin"), &byte, 1));
}

TEST_F(BinaryReaderFileUtils, ReadFileDataThroughTheFileSearch)
{
    engine::FileUtils::getInstance()->addSearchPath(temp.path("res/"), true);
    // The length is given because the content has a zero byte in the middle, where a plain literal
    // would end.
    temp.write("res/config.xc", std::string("\x01\x00\x02", 3));
    temp.write("res/empty.xc", "");

    // A value that no file here has, so a size left unset would be noticed.
    size_t size = 99;
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData("config.xc", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), size), std::string("\x01\x00\x02", 3));

    // A full path is read as it stands, without the search path.
    bytes = BinaryReader::ReadFileData(temp.path("res/config.xc"), size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3u);

    // An empty file counts as a failure like a missing one: null, with the size set to 0.
    for (const char* name : {"missing.xc", "empty.xc", ""}) {
        size = 99;
        EXPECT_EQ(BinaryReader::ReadFileData(name, size), nullptr) << name;
        EXPECT_EQ(size, 0u) << name;
    }
}

TEST(BinaryReaderFiles, IsFileExist)
{
    TempFolder temp;
    writeWholeFile(temp.path() + "a.bin", "x");
    EXPECT_TRUE(BinaryReader::IsFileExist(temp.path() + "a.bin"));
    EXPECT_FALSE(BinaryReader::IsFileExist(temp.path() + "b.bin"));
    // A folder exists but is not a file, so the answer is false.
    EXPECT_FALSE(BinaryReader::IsFileExist(temp.path()));
    EXPECT_FALSE(BinaryReader::IsFileExist(""));
    EXPECT_TRUE(BinaryReader::IsFileExist(temp.write("sub/b.bin", "x")));
}

TEST(BinaryReaderFiles, MakeDirsCreatesTheFoldersButNotTheFile)
{
    TempFolder temp;
    // What follows the last separator is taken as the file's name and is not created.
    EXPECT_TRUE(BinaryReader::MakeDirs(temp.path() + "hCache/XAUUSD/day.bin"));
    EXPECT_TRUE(fs::is_directory(temp.path() + "hCache/XAUUSD"));
    EXPECT_FALSE(fs::exists(temp.path() + "hCache/XAUUSD/day.bin"));
    // Backslashes separate folders too; existing folders are fine.
    EXPECT_TRUE(BinaryReader::MakeDirs(temp.path() + "hCache\\contractInfo\\"));
    // The path ended with a separator, so its last part was made as a folder too.
    EXPECT_TRUE(fs::is_directory(temp.path() + "hCache/contractInfo"));
    // UTF-8 names stay as they are.
    const std::string chinese = "\xE8\xA1\x8C\xE6\x83\x85";  // 行情
    EXPECT_TRUE(BinaryReader::MakeDirs(temp.path() + chinese + "/x"));
    EXPECT_TRUE(fs::is_directory(temp.path() + chinese));
    // A long path has no fixed limit.
    std::string deep = temp.path();
    // Adds 530 characters: ten names of 8 and fifty of 9, slashes included.
    for (int i = 0; i < 60; ++i)
        deep += "folder" + std::to_string(i) + "/";
    EXPECT_TRUE(BinaryReader::MakeDirs(deep + "file"));
    EXPECT_TRUE(fs::is_directory(deep));

    EXPECT_FALSE(BinaryReader::MakeDirs(""));
    writeWholeFile(temp.path() + "plain", "x");
    EXPECT_FALSE(BinaryReader::MakeDirs(temp.path() + "plain/sub/file"));
}

TEST(BinaryReaderFiles, ListFilesWalksTheTree)
{
    TempFolder temp;
    const std::string root = temp.path() + "draw/";
    fs::create_directories(root + "u1/XAUUSD");
    // Three of these names end in ".dat" as asked. "c.DAT" differs in case, ".dat" has nothing
    // before its dot, and the others have another ending or none.
    for (const char* name : {"a.dat", "u1/b.dat", "u1/XAUUSD/c.dat", "u1/c.DAT", "u1/.dat", "u1/noext", "dat", "x.txt"})
        writeWholeFile(root + name, "x");

    Names list = {"kept"};
    // Found files are appended to what the list holds, and the result is the size of the whole
    // list: the kept entry and three files make 4.
    EXPECT_EQ(BinaryReader::ListFiles(root, ".dat", list), 4u);
    // The order in which a folder is walked is not fixed, so the found names are sorted; the first
    // entry stays out to show that it kept its place.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, Names({"kept", root + "a.dat", root + "u1/XAUUSD/c.dat", root + "u1/b.dat"}));

    list.clear();
    BinaryReader::ListFiles(root, "", list);
    // Every name with a '.' after its first character.
    EXPECT_EQ(list.size(), 5u);

    list.clear();
    EXPECT_EQ(BinaryReader::ListFiles(temp.path() + "missing/", ".dat", list), 0u);
}

TEST(BinaryReaderFiles, DeleteDirRemovesTheTreeButNotLinkedFolders)
{
    TempFolder temp;
    const std::string root = temp.path() + "cache/";
    fs::create_directories(root + "a/b");
    writeWholeFile(root + "a/b/file", "x");
    writeWholeFile(root + "top", "x");
    // A link to a folder outside: the link goes, what it points at stays.
    fs::create_directories(temp.path() + "outside");
    writeWholeFile(temp.path() + "outside/keep", "x");
    // If the deletion followed the link, the file "keep" outside the tree would be lost.
    fs::create_directory_symlink(temp.path() + "outside", root + "link");

    BinaryReader::DeleteDir(root);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(temp.path() + "outside/keep"));

    // A missing folder is no error.
    BinaryReader::DeleteDir(temp.path() + "missing/");
}

// 1 MiB, far above what the small records here need.
constexpr size_t kLimit = 1 << 20;

TEST(BinaryReaderFiles, InflateToPacketUnscramblesIntoARecordStream)
{
    CCmdPacket record;
    record.initEmpty();
    record.writeUInt32(300);
    record.writeString16("XAUUSD.GOODS");
    std::string plain(reinterpret_cast<const char*>(record.getData()), size_t(record.getLength()));
    // The bytes are scrambled before they are compressed, so the function has to inflate first and
    // XOR afterwards.
    std::string scrambled = plain;
    for (char& c : scrambled)
        c = char(c ^ 0x5A);
    std::vector<uint8_t> data = compressed(scrambled);

    std::unique_ptr<CCmdPacket> packet = BinaryReader::InflateToPacket(data.data(), data.size(), 0x5A, kLimit);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->getLength(), int32_t(plain.size()));
    // Reads must follow the order of the writes, the number first and then the string.
    EXPECT_EQ(packet->readUInt32(), 300u);
    EXPECT_EQ(packet->readString16(), "XAUUSD.GOODS");
    EXPECT_FALSE(packet->readFailed());

    // Key 0 leaves the bytes alone.
    data = compressed(plain);
    packet = BinaryReader::InflateToPacket(data.data(), data.size(), 0, kLimit);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->readUInt32(), 300u);
}

TEST(BinaryReaderFiles, InflateToPacketKeepsWithinTheCallersLimit)
{
    // Highly repetitive content inflates to far more than twenty times its
    // size: 1 MiB of zeros from about a kilobyte.
    const size_t content = 1 << 20;
    std::vector<uint8_t> data = compressed(std::string(content, '\0'));
    // Makes sure the data really is this repetitive; otherwise the cases below would not show that
    // the limit comes from the caller and not from the size of the input.
    ASSERT_LT(20 * data.size(), content);
    const struct {
        size_t limit;
        bool inflated;
    } cases[] = {
        {content, true},       // exactly the limit
        {content + 1, true},
        {content - 1, false},  // one byte too many
        {4096, false},
        {0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        std::unique_ptr<CCmdPacket> packet = BinaryReader::InflateToPacket(data.data(), data.size(), 0, c.limit);
        EXPECT_EQ(packet != nullptr, c.inflated);
        if (packet) {
            // The packet's length is the inflated size, not the limit: it stays the same when one
            // byte more is allowed.
            EXPECT_EQ(packet->getLength(), int32_t(content));
        }
    }
}

TEST(BinaryReaderFiles, InflateToPacketRefusesAGzipBomb)
{
    // 64 MiB of zeros from 64 KiB; the caller expects at most 4 MiB.
    const std::vector<uint8_t> bomb = compressed(std::string(64 << 20, '\0'));
    // Confirms the premise: the input is less than 128 KiB although it stands for 64 MiB.
    ASSERT_LT(bomb.size(), 128u << 10);
    EXPECT_EQ(BinaryReader::InflateToPacket(bomb.data(), bomb.size(), 0, 4 << 20), nullptr);
}

TEST(BinaryReaderFiles, InflateToPacketRefusesBadData)
{
    std::vector<uint8_t> data = compressed("record bytes");
    // A gzip stream ends with four bytes for the content's length. Without them the content is
    // complete but the stream is not, and it must be refused.
    std::vector<uint8_t> cut(data.begin(), data.end() - 4);
    const std::string text = "not gzip at all";
    EXPECT_EQ(BinaryReader::InflateToPacket(nullptr, 10, 1, kLimit), nullptr);
    EXPECT_EQ(BinaryReader::InflateToPacket(data.data(), 0, 1, kLimit), nullptr);
    EXPECT_EQ(BinaryReader::InflateToPacket(cut.data(), cut.size(), 1, kLimit), nullptr);
    EXPECT_EQ(BinaryReader::InflateToPacket(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 1, kLimit),
              nullptr);
}

// The box names the load failure in the current language and the file; in
// the headless mode of the tests it only logs its text and returns.
TEST(BinaryReaderFiles, LoadErrorBoxShowsTheLanguageTextsAndTheFile)
{
    // Without the headless mode the box would wait for a user.
    ASSERT_STREQ(std::getenv("QUORVAN_HEADLESS"), "1");
    ASSERT_TRUE(loadLanguageTable({{"loadresErr", "", "资源加载失败", "Could not load the resources."},
                                     {"loadresFailed", "", "错误", "Load failed"}}));
    // Language 1 takes the last text of each record, the English one.
    LanguageDataBase::setCurLanguage(1);
    testing::internal::CaptureStderr();
    BinaryReader::ShowLoadResError("res/database/SkinColor.xc");
    const std::string logged = testing::internal::GetCapturedStderr();
    // The text of "loadresFailed" comes first as the title, then that of "loadresErr", then the
    // file on a line of its own.
    EXPECT_NE(logged.find("Load failed: Could not load the resources.\nres/database/SkinColor.xc"), std::string::npos)
        << logged;
}

// Before the language table is there (the pack itself failed, or the table
// in it) the box speaks both languages, never a missing text's "null".
TEST(BinaryReaderFiles, LoadErrorBoxWithoutTheLanguageTableSpeaksBothLanguages)
{
    // The table has neither of the two texts the box looks for, which is enough to bring up the
    // built-in ones.
    ASSERT_TRUE(loadLanguageTable({{"other", "", "别的", "Other"}}));
    testing::internal::CaptureStderr();
    BinaryReader::ShowLoadResError("res.ext");
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("加载失败 / Loading failed: 资源加载失败，请重新安装程序。\n"
                          "The program's resources could not be loaded. Please reinstall it.\nres.ext"),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find("null"), std::string::npos) << logged;
}

}  // namespace
