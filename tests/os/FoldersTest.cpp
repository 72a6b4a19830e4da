/*
 * Checks where the program finds its own folder and its writable one, and how missing folders are
 * made. The environment is replaced through ScopedEnv objects, whose scopes decide which variables
 * hold for each call.
 */
#include "os/Folders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(Folders, ProgramFolder)
{
    std::string folder = os::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "os_tests"));
}

TEST(Folders, WritableFolderFollowsTheUsersDataFolder)
{
    TempFolder temp;
    bool ready = false;
    {
        ScopedEnv data("XDG_DATA_HOME", temp.path("data/deep").c_str());
        EXPECT_EQ(os::writableFolder(&ready), temp.path("data/deep/Quorvan/"));
        EXPECT_TRUE(ready);
        EXPECT_TRUE(fs::is_directory(temp.path("data/deep/Quorvan")));
    }
    ScopedEnv home("HOME", temp.path("home").c_str());
    // An empty, relative or unset data folder falls back to .local/share under HOME.
    for (const char* unusable : {"", "relative", static_cast<const char*>(nullptr)}) {
        ScopedEnv data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(os::writableFolder(&ready), temp.path("home") + "/.local/share/Quorvan/");
        EXPECT_TRUE(ready);
    }
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    // Starts as true, so the false below must come from the call itself.
    ready = true;
    EXPECT_EQ(os::writableFolder(&ready), "");
    EXPECT_FALSE(ready);
}

TEST(Folders, MakingFolders)
{
    TempFolder temp;
    EXPECT_TRUE(os::makeFolders(temp.path("a/b/c")));
    // Folders that exist already count as success, with or without the final slash.
    EXPECT_TRUE(os::makeFolders(temp.path("a/b/c/")));
    EXPECT_TRUE(os::makeFolders(temp.path("a//b/d/")));
    EXPECT_TRUE(fs::is_directory(temp.path("a/b/d")));

    temp.write("file", "x");
    EXPECT_FALSE(os::makeFolders(temp.path("file")));
    // A regular file in the middle of the path cannot be passed through.
    EXPECT_FALSE(os::makeFolders(temp.path("file/below")));
    EXPECT_FALSE(os::makeFolders(""));
}

}  // namespace
