/*
 * Checks which web addresses, folders and files the helpers hand to an opener program, and in what
 * form. The accepting tests put a FakeOpener in place first, call one helper, then compare what
 * the opener recorded with an argument count of 1 and the exact text. The refusing tests look only
 * at the helper's false result.
 */
#include "os/Browser.h"
#include "support/FakeOpener.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// The space, semicolon, $() and backquotes would be split or run by a shell, so finding them
// unchanged in the record shows that none came between.
TEST(Browser, WebAddressReachesTheOpenerAsOneArgument)
{
    FakeOpener opener;
    const std::string address = "https://example.com/a b;c?d=$(id)&e=`x`";
    ASSERT_TRUE(os::openWebAddress(address));
    EXPECT_EQ(opener.seen(), "1\n" + address + "\n");
}

TEST(Browser, SchemeIsMatchedWithoutCase)
{
    FakeOpener opener;
    ASSERT_TRUE(os::openWebAddress("HTTP://example.com/"));
    EXPECT_EQ(opener.seen(), "1\nHTTP://example.com/\n");
}

TEST(Browser, OnlyWebAddressesAreOpened)
{
    FakeOpener opener;
    for (const char* address : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",
                                "-h", "/usr/bin/xterm", " https://example.com/", "httpx://example.com/"})
        EXPECT_FALSE(os::openWebAddress(address)) << address;
}

TEST(Browser, MissingOpenerIsAFailure)
{
    // With PATH naming only an empty folder, no opener can be found by name.
    TempFolder empty;
    ScopedEnv path("PATH", empty.path().c_str());
    EXPECT_FALSE(os::openWebAddress("https://example.com/"));
}

TEST(Browser, LocalFolderReachesTheOpenerAsOneArgument)
{
    FakeOpener opener;
    TempFolder shots;
    const std::string folder = shots.path("Quorvan shots; $(id)");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_TRUE(os::openLocalFolder(folder));
    EXPECT_EQ(opener.seen(), "1\n" + folder + "\n");
}

TEST(Browser, OnlyExistingAbsoluteFoldersAreOpened)
{
    FakeOpener opener;
    TempFolder shots;
    const std::string file = shots.write("shot.png", "png");
    // `file` exists and is absolute, so it is refused only for not being a folder.
    for (const std::string& path : {std::string(), std::string("relative"), std::string("-h"), file,
                                    shots.path("missing"), std::string("https://example.com/")})
        EXPECT_FALSE(os::openLocalFolder(path)) << path;
}

TEST(Browser, LocalFileReachesTheOpenerAsAFileAddress)
{
    FakeOpener opener;
    TempFolder pages;
    const std::string file = pages.write("licence; $(id).html", "<p>");
    ASSERT_TRUE(os::openLocalFile(file));
    EXPECT_EQ(opener.seen(), "1\nfile://" + file + "\n");
}

TEST(Browser, OnlyExistingAbsoluteFilesAreOpened)
{
    FakeOpener opener;
    TempFolder pages;
    pages.write("page.html", "<p>");
    // `pages.path()` is the folder itself: it exists and is absolute, but is not a file.
    for (const std::string& path : {std::string(), std::string("page.html"), std::string("-h"), pages.path(),
                                    pages.path("missing.html"), std::string("https://example.com/")})
        EXPECT_FALSE(os::openLocalFile(path)) << path;
}

}  // namespace
