#include "os/Browser.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// An opener on PATH that writes its argument count and each argument on a
// line of its own into a file.
class FakeOpener {
public:
    FakeOpener() : path_("PATH", folder_.path().c_str())
    {
        const std::string script = "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                   folder_.path("seen.tmp") + "\"\n/bin/mv \"" + folder_.path("seen.tmp") + "\" \"" +
                                   folder_.path("seen") + "\"\n";
        chmod(folder_.write("xdg-open", script).c_str(), 0700);
    }

    // What the opener was given; empty if it never ran.
    std::string seen()
    {
        for (int i = 0; i < 1000 && access(folder_.path("seen").c_str(), F_OK) != 0; ++i)
            usleep(5000);
        return readWholeFile(folder_.path("seen"));
    }

private:
    TempFolder folder_;
    ScopedEnv path_;
};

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
    TempFolder empty;
    ScopedEnv path("PATH", empty.path().c_str());
    EXPECT_FALSE(os::openWebAddress("https://example.com/"));
}

}  // namespace
