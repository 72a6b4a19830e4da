/*
 * Checks the file functions of FileUtils against the real Linux file system: the program and
 * writable folders, reading with a status, and creating, removing, renaming and writing. Each test
 * works inside its own temporary folder and gets its own FileUtils instance, which TearDown
 * destroys so that paths set in one test do not reach the next. Results are mostly confirmed
 * through std::filesystem or readWholeFile, not through FileUtils itself.
 */
#include "engine/core/FileUtils.h"
#include "engine/core/ResizableBuffer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::FileStatus;
using engine::FileUtils;

namespace {

namespace fs = std::filesystem;

class FileUtilsLinuxTest : public testing::Test {
protected:
    void SetUp() override { files = FileUtils::getInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder temp;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsLinuxTest, ProgramFolderHoldsTheRunningProgram)
{
    std::string folder = files->getAppPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "engine_core_tests"));
    EXPECT_EQ(files->getSearchPaths().front(), folder);
}

TEST_F(FileUtilsLinuxTest, WritableFolderIsThePrograms)
{
    // The writable folder is worked out from the environment on each call, so changing the
    // variables changes the answer of the same instance. Asking for it also creates the folder.
    ScopedEnv data("XDG_DATA_HOME", temp.path("data").c_str());
    EXPECT_EQ(files->getWritablePath(), temp.path("data/Quorvan/"));
    EXPECT_TRUE(fs::is_directory(temp.path("data/Quorvan")));

    // A relative data folder does not count.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    // With XDG_DATA_HOME relative, the answer falls back to .local/share under HOME.
    ScopedEnv home("HOME", temp.path("home").c_str());
    EXPECT_EQ(files->getWritablePath(), temp.path("home") + "/.local/share/Quorvan/");

    // A path set by hand wins over the environment and is returned as given, without creating the
    // folder.
    files->setWritablePath(temp.path("nowhere/"));
    EXPECT_EQ(files->getWritablePath(), temp.path("nowhere/"));
    EXPECT_FALSE(fs::exists(temp.path("nowhere")));
}

TEST_F(FileUtilsLinuxTest, WritableFolderThatCannotBeMadeIsStillNamedAndLogged)
{
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's permissions are.
    temp.write("blocked", "a file where the folder should be");
    ScopedEnv data("XDG_DATA_HOME", temp.path("blocked").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(files->getWritablePath(), temp.path("blocked/Quorvan/"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be made"), std::string::npos);
    EXPECT_FALSE(files->writeStringToFile("x", temp.path("blocked/Quorvan/a.txt")));
}

TEST_F(FileUtilsLinuxTest, ContentsStatus)
{
    temp.write("file.txt", "content");
    temp.write("empty.txt", "");
    fs::create_directories(temp.path("folder"));
    // The buffer is filled with "kept" before each read, so text shows whether the call touched
    // it. An empty name has a status of its own, while a missing file and a folder both count as a
    // failed open. An empty file is OK yet leaves the old bytes in place, so the status alone does
    // not tell a caller that the buffer holds the file's content.
    struct Case {
        std::string name;
        FileStatus status;
        std::string text;
    } cases[] = {
        {"", FileStatus::NotExists, "kept"},
        {temp.path("missing.txt"), FileStatus::OpenFailed, "kept"},
        {"relative-name-nowhere.txt", FileStatus::OpenFailed, "kept"},
        {temp.path("folder"), FileStatus::OpenFailed, "kept"},
        {temp.path("empty.txt"), FileStatus::OK, "kept"},
        {temp.path("file.txt"), FileStatus::OK, "content"},
    };
    for (const Case& c : cases) {
        engine::Data data;
        data.copy(reinterpret_cast<const unsigned char*>("kept"), 4);
        engine::ResizableBufferAdapter<engine::Data> buffer(&data);
        EXPECT_EQ(files->getContents(c.name, &buffer), c.status) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBytes()), size_t(data.getSize())), c.text) << c.name;
    }
}

TEST_F(FileUtilsLinuxTest, AbsolutePaths)
{
    EXPECT_TRUE(files->isAbsolutePath("/"));
    EXPECT_TRUE(files->isAbsolutePath("/home/user/x"));
    // Only a leading slash counts, so a drive letter makes a relative path here.
    EXPECT_TRUE(files->isAbsolutePath("//server/share"));
    EXPECT_FALSE(files->isAbsolutePath(""));
    EXPECT_FALSE(files->isAbsolutePath("res/x.png"));
    EXPECT_FALSE(files->isAbsolutePath("C:/x"));
}

TEST_F(FileUtilsLinuxTest, CreatingFolders)
{
    EXPECT_TRUE(files->createDirectory(temp.path("a/b/c/")));
    EXPECT_TRUE(fs::is_directory(temp.path("a/b/c")));
    // A folder that is already there counts as success, but a regular file of that name, or one in
    // the middle of the path, is a failure.
    EXPECT_TRUE(files->createDirectory(temp.path("a/b")));

    temp.write("file", "x");
    EXPECT_FALSE(files->createDirectory(temp.path("file")));
    EXPECT_FALSE(files->createDirectory(temp.path("file/sub/")));
    EXPECT_FALSE(fs::is_directory(temp.path("file")));
}

TEST_F(FileUtilsLinuxTest, RemovingATreeRemovesEverythingInsideOnly)
{
    temp.write("tree/a.txt", "a");
    std::string readOnly = temp.write("tree/sub/deeper/ro.txt", "ro");
    // Deleting a file on Linux needs write permission on its folder, not on the file, so a
    // read-only file must not stop the removal.
    fs::permissions(readOnly, fs::perms::owner_read);
    std::string outside = temp.write("outside/keep.txt", "keep");
    // The link must be removed as a link. Following it would delete keep.txt, which lies outside
    // the tree.
    fs::create_directory_symlink(temp.path("outside"), temp.path("tree/sub/link"));

    EXPECT_TRUE(files->removeDirectory(temp.path("tree/")));
    EXPECT_FALSE(fs::exists(temp.path("tree")));
    EXPECT_EQ(readWholeFile(outside), "keep");
    EXPECT_FALSE(files->removeDirectory(temp.path("tree/")));
}

TEST_F(FileUtilsLinuxTest, RenamingReplacesTheTarget)
{
    std::string from = temp.write("from.txt", "new");
    std::string to = temp.write("to.txt", "old");
    EXPECT_TRUE(files->renameFile(from, to));
    EXPECT_EQ(readWholeFile(to), "new");
    EXPECT_FALSE(fs::exists(from));

    // This form takes the folder once and then two names inside it.
    EXPECT_TRUE(files->renameFile(temp.path(), "to.txt", "again.txt"));
    EXPECT_EQ(readWholeFile(temp.path("again.txt")), "new");
    EXPECT_FALSE(files->renameFile(temp.path("missing"), temp.path("x")));
    EXPECT_TRUE(files->removeFile(temp.path("again.txt")));
    EXPECT_FALSE(files->removeFile(temp.path("again.txt")));
}

TEST_F(FileUtilsLinuxTest, FileSize)
{
    EXPECT_EQ(files->getFileSize(temp.write("five", "12345")), 5);
    // A missing file also gives 0, so the size cannot tell it from an empty one.
    EXPECT_EQ(files->getFileSize(temp.path("missing")), 0);
}

TEST_F(FileUtilsLinuxTest, WritingReplacesTheFileWhole)
{
    std::string path = temp.write("out.txt", "old content that is longer");
    // Mode 0640 differs from the 0644 that a newly created file gets under the common umask 022,
    // so a write that replaces the file without carrying its mode over would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(files->writeStringToFile("new", path));
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    engine::Data data;
    // The leading zero byte and the explicit length 3 show that data is written by size and not as
    // terminated text.
    data.copy(reinterpret_cast<const unsigned char*>("\0\1\2"), 3);
    EXPECT_TRUE(files->writeDataToFile(data, temp.path("bytes.bin")));
    EXPECT_EQ(readWholeFile(temp.path("bytes.bin")), std::string("\0\1\2", 3));
    EXPECT_TRUE(files->writeStringToFile("", temp.path("empty.txt")));
    EXPECT_EQ(fs::file_size(temp.path("empty.txt")), 0u);

    EXPECT_FALSE(files->writeStringToFile("x", temp.path("no/folder/x.txt")));
    // The target is the temporary folder itself, which cannot be replaced by a file.
    EXPECT_FALSE(files->writeStringToFile("x", temp.path()));
}

}  // namespace
