/*
 * Checks how FileUtils turns a requested name into a full path, and the reads and existence tests
 * built on that. A name may first be replaced through the lookup dictionary, then it is tried in
 * each search path and, inside that, in each resolution folder; an answer found is cached. Several
 * tests therefore depend on the order of their lookups, because an earlier answer outlives later
 * changes until purgeCachedEntries. The fixture replaces the singleton for every test and keeps
 * the program folder as root.
 */
#include "engine/core/FileUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace {

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
        // A new instance has the program folder as its one search path, so the front entry is that
        // folder. It is taken here before any test changes the list.
        root = files->getSearchPaths().front();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder temp;
    FileUtils* files = nullptr;
    std::string root;
};

TEST_F(FileUtilsTest, StartsWithTheProgramFolderAsOnlySearchPath)
{
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{files->getAppPath()});
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>{""});
    EXPECT_EQ(root.back(), '/');
}

TEST_F(FileUtilsTest, EmptyAndAbsoluteNames)
{
    EXPECT_EQ(files->fullPathForFilename(""), "");
    // An absolute name comes back unchanged even when no such file exists, whereas a relative name
    // that is not found gives an empty string.
    EXPECT_EQ(files->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_EQ(files->fullPathForFilename("no-such-file.png"), "");
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAnswersCached)
{
    std::string first = temp.write("first/x.txt", "first");
    std::string second = temp.write("second/x.txt", "second");
    // Folders may be given with or without the final slash; the stored list has it, and the
    // program folder is added at the end.
    files->setSearchPaths({temp.path("first"), temp.path("second/")});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{temp.path("first/"), temp.path("second/"), root}));
    EXPECT_EQ(files->fullPathForFilename("x.txt"), first);
    EXPECT_EQ(files->getStringFromFile("x.txt"), "first");

    // A cached path whose file disappeared stays the answer until the cache goes.
    std::filesystem::remove(first);
    EXPECT_EQ(files->fullPathForFilename("x.txt"), first);
    EXPECT_EQ(files->getStringFromFile("x.txt"), "");
    // The existence test looks at the disk, so it disagrees here with the cached path.
    EXPECT_FALSE(files->isFileExist(first));
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("x.txt"), second);
}

TEST_F(FileUtilsTest, SettingNoSearchPathsLeavesTheProgramFolder)
{
    // The program folder is already in this list, so it is not added a second time.
    files->setSearchPaths({temp.path("a"), root});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{temp.path("a/"), root}));
    files->setSearchPaths({});
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{root});
}

TEST_F(FileUtilsTest, AddedSearchPathAtTheBackKeepsCachedAnswers)
{
    std::string program = temp.write("program/both.txt", "p");
    temp.write("program/cached.txt", "p");
    std::string writable = temp.write("writable/both.txt", "w");
    temp.write("writable/cached.txt", "w");
    std::string onlyWritable = temp.write("writable/only.txt", "w");
    files->setSearchPaths({temp.path("program")});
    // This lookup puts cached.txt into the cache, which the check after the folder is added in
    // front relies on.
    EXPECT_EQ(files->fullPathForFilename("cached.txt"), temp.path("program/cached.txt"));

    files->addSearchPath(temp.path("writable"));
    // The folder at the back loses to program for both.txt, and this answer is now cached too.
    EXPECT_EQ(files->fullPathForFilename("both.txt"), program);
    EXPECT_EQ(files->fullPathForFilename("only.txt"), onlyWritable);
    files->addSearchPath(temp.path("writable"), true);
    EXPECT_EQ(files->fullPathForFilename("cached.txt"), temp.path("program/cached.txt"));
    // The writable folder now stands in front, but the cached answer still wins. Only after the
    // purge does the new order count.
    EXPECT_EQ(files->fullPathForFilename("both.txt"), program);
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("both.txt"), writable);
}

TEST_F(FileUtilsTest, RelativeSearchPathStartsInTheProgramFolder)
{
    files->addSearchPath("res", true);
    EXPECT_EQ(files->getSearchPaths().front(), root + "res/");
}

TEST_F(FileUtilsTest, ResolutionFoldersAreTriedInsideEachSearchPath)
{
    temp.write("res/img/x.png", "plain");
    std::string hd = temp.write("res/img/hd/x.png", "hd");
    files->setSearchPaths({temp.path("res")});
    // The entry gets a final slash, and an empty entry for the plain folder is added at the end.
    // The resolution folder goes between the name's own folder and the file, so img/x.png is tried
    // as img/hd/x.png and then as img/x.png.
    files->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    EXPECT_EQ(files->fullPathForFilename("img/x.png"), hd);
    EXPECT_EQ(files->fullPathForFilename("img/y.png"), "");

    // An empty entry given by the caller keeps its place, so the plain picture now comes before
    // the hd one.
    files->setSearchResolutionsOrder({"", "hd"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"", "hd/"}));
    EXPECT_EQ(files->fullPathForFilename("img/x.png"), temp.path("res/img/x.png"));
}

TEST_F(FileUtilsTest, VirtualFilesExistOnlyForTheExistenceTest)
{
    // A virtual name is matched exactly, including case, and answers only isFileExist. It has no
    // path and no content, so code that finds it to exist must not expect to read it.
    FileUtils::addVirtualFile("res/fonts/virtual-only.ttf");
    EXPECT_TRUE(files->isFileExist("res/fonts/virtual-only.ttf"));
    EXPECT_FALSE(files->isFileExist("res/fonts/Virtual-only.ttf"));
    EXPECT_EQ(files->fullPathForFilename("res/fonts/virtual-only.ttf"), "");
    EXPECT_EQ(files->getStringFromFile("res/fonts/virtual-only.ttf"), "");
}

TEST_F(FileUtilsTest, FolderExistenceThroughTheSearchPaths)
{
    std::filesystem::create_directories(temp.path("res/sub"));
    temp.write("res/file", "x");
    files->setSearchPaths({temp.path("res")});
    EXPECT_TRUE(files->isDirectoryExist("sub"));
    EXPECT_TRUE(files->isDirectoryExist(temp.path("res/sub")));
    // A regular file of that name does not count as a folder.
    EXPECT_FALSE(files->isDirectoryExist("file"));
    EXPECT_FALSE(files->isDirectoryExist("none"));
}

TEST_F(FileUtilsTest, LookupDictionaryOfVersionOneRenamesRequests)
{
    std::string renamed = temp.write("res/new.png", "x");
    const char* dictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>filenames</key><dict><key>old.png</key><string>new.png</string></dict>
  <key>metadata</key><dict><key>version</key><integer>%d</integer></dict>
</dict></plist>)";
    char text[512];
    // The same text is written twice with a different version number in place of %d, so the
    // version alone decides whether the renaming takes effect.
    snprintf(text, sizeof text, dictionary, 2);
    temp.write("res/lookup2.plist", text);
    snprintf(text, sizeof text, dictionary, 1);
    temp.write("res/lookup1.plist", text);
    files->setSearchPaths({temp.path("res")});

    files->loadFilenameLookupDictionaryFromFile("lookup2.plist");
    // The version 2 dictionary is not used, so old.png is still unknown. This empty answer must
    // not stick, since the same lookup has to succeed after the next load without a purge.
    EXPECT_EQ(files->fullPathForFilename("old.png"), "");
    files->loadFilenameLookupDictionaryFromFile("lookup1.plist");
    EXPECT_EQ(files->getNewFilename("old.png"), "new.png");
    EXPECT_EQ(files->getNewFilename("other.png"), "other.png");
    EXPECT_EQ(files->fullPathForFilename("old.png"), renamed);
    // The renamed file is placed in the folder of the second argument, with no need for it to
    // exist. When that argument has no folder part, the name stands alone.
    EXPECT_EQ(files->fullPathFromRelativeFile("old.png", "/some/folder/sheet.plist"), "/some/folder/new.png");
    EXPECT_EQ(files->fullPathFromRelativeFile("a.png", "sheet.plist"), "a.png");
}

TEST_F(FileUtilsTest, FileExtensionIsLowerCasedFromTheLastDot)
{
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/a/b/picture.PNG", ".png"},
        {"archive.tar.Gz", ".gz"},
        {"noextension", ""},
        {"trailing.", "."},
    };
    // Only the part from the last dot counts, so archive.tar.Gz gives .gz, and a name ending in a
    // dot gives the dot itself.
    for (const Case& c : cases)
        EXPECT_EQ(files->getFileExtension(c.path), c.extension) << c.path;
}

TEST_F(FileUtilsTest, WholeFileReads)
{
    // The zero byte in the middle would cut the result to one character if a read treated the
    // content as terminated text.
    std::string path = temp.write("data.bin", std::string("a\0b", 3));
    EXPECT_EQ(files->getStringFromFile(path), std::string("a\0b", 3));
    engine::Data data = files->getDataFromFile(path);
    ASSERT_EQ(data.getSize(), 3);
    EXPECT_EQ(data.getBytes()[2], 'b');

    ptrdiff_t size = -1;
    unsigned char* bytes = files->getFileData(path, "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3);
    // The block from getFileData belongs to the caller, who frees it.
    free(bytes);
    EXPECT_EQ(files->getFileData(temp.path("missing"), "rb", &size), nullptr);
    // The size still held 3 from the read before, so 0 shows that a failed read resets it.
    EXPECT_EQ(size, 0);
}

TEST_F(FileUtilsTest, PopupNotifyFlag)
{
    // The flag is on before anyone sets it, so a caller that wants no popups has to turn it off.
    EXPECT_TRUE(files->isPopupNotify());
    files->setPopupNotify(false);
    EXPECT_FALSE(files->isPopupNotify());
    files->setPopupNotify(true);
}

}  // namespace
