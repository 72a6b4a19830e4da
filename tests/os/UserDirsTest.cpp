/*
 * Checks where the desktop folder is found: each case writes a user-dirs.dirs file, or none, below
 * a temporary home and compares the folder with the expected one. A last test covers a missing
 * HOME.
 */
#include "os/UserDirs.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

struct DesktopCase {
    const char* name;
    const char* userDirs;  // null: no file
    const char* expected;  // below HOME unless absolute
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const DesktopCase& c, std::ostream* out) { *out << c.name; }

class DesktopFolder : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopFolder, FollowsTheUserDirectories)
{
    TempFolder home;
    ScopedEnv homeVariable("HOME", home.path().c_str());
    // Points the lookup at the temporary folder, so the settings of the user who runs the tests
    // play no part.
    ScopedEnv config("XDG_CONFIG_HOME", home.path("conf").c_str());
    if (GetParam().userDirs)
        home.write("conf/user-dirs.dirs", GetParam().userDirs);
    const std::string expected = GetParam().expected;
    // "Schreibtisch" is compared as a path below the temporary home, "/srv/desk" as it stands.
    EXPECT_EQ(os::desktopFolder(), expected[0] == '/' ? expected : home.path(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopFolder,
    testing::Values(DesktopCase{"noFile", nullptr, "Desktop"},
                    DesktopCase{"belowHome",
                                "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch/\"\n",
                                "Schreibtisch"},
                    DesktopCase{"absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk"},
                    // Forms the file does not allow are passed over.
                    DesktopCase{"relative", "XDG_DESKTOP_DIR=\"desk\"\nXDG_DESKTOP_DIR=$HOME/x\n", "Desktop"},
                    DesktopCase{"otherVariable", "XDG_DESKTOP_DIRS=\"$HOME/no\"\n", "Desktop"}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

TEST(DesktopFolderWithoutHome, IsEmpty)
{
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(os::desktopFolder(), "");
}

}  // namespace
