// Putting an update package's files over a program folder: written beside,
// renamed over once all are there, modes kept, what cannot be replaced moved
// aside, all or nothing.

#include "Classes/UIModule/Setting/PackageInstaller.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder to stand for the program folder, with helpers that take names
// relative to it.
class PackageInstallerTest : public testing::Test {
protected:
    std::string folder() const { return m_folder.path() + "/"; }

    void write(const std::string& name, const std::string& text, unsigned mode = 0644)
    {
        const std::string path = folder() + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        // The mode is set after the text is written, so a mode without write permission does not
        // stop the write itself.
        fs::permissions(path, fs::perms(mode));
    }

    // A missing file reads as empty text, the same as an empty one; where the difference matters,
    // check that the file exists.
    std::string read(const std::string& name) const
    {
        std::ifstream file(folder() + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Permission bits only, without the file type; 0 when the file cannot be looked at.
    unsigned modeOf(const std::string& name) const
    {
        struct stat info {};
        return ::stat((folder() + name).c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0;
    }

    static bool stage(PackageInstaller& installer, const std::string& name, const std::string& text, unsigned mode)
    {
        return installer.stage(name, reinterpret_cast<const unsigned char*>(text.data()), text.size(), mode);
    }

    // Looks through the whole tree for names containing "._", as in "Quorvan(1117)._old_". Files a
    // test makes itself must not have that in their names, or they count as leftovers.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find("._") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    TempFolder m_folder;
};

TEST_F(PackageInstallerTest, FilesReplaceTheirTargetsOnlyOnceAllAreWritten)
{
    write("Quorvan", "old program", 0755);
    write("res/res.ext", "old pack");
    PackageInstaller installer(folder());
    // Mode 0 means that the package records none, so the 0755 of the file being replaced has to
    // carry over.
    ASSERT_TRUE(stage(installer, "Quorvan", "new program", 0));
    ASSERT_TRUE(stage(installer, "res/res.ext", "new pack", 0));
    // The folder res/new does not exist yet; the installer has to make it.
    ASSERT_TRUE(stage(installer, "res/new/added.txt", "added", 0));
    EXPECT_EQ(read("Quorvan"), "old program") << "nothing replaced before the commit";
    EXPECT_EQ(installer.stagedCount(), 3u);
    ASSERT_TRUE(installer.commit());
    EXPECT_EQ(read("Quorvan"), "new program");
    EXPECT_EQ(read("res/res.ext"), "new pack");
    EXPECT_EQ(read("res/new/added.txt"), "added");
    EXPECT_EQ(modeOf("Quorvan"), 0755u) << "the program stays executable";
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PackageInstallerTest, AFileThatCannotBePlacedPutsBackTheOnesAlreadyPlaced)
{
    write("Quorvan", "old program", 0755);
    write("res/res.ext", "old pack");
    PackageInstaller installer(folder());
    // The order of staging matters: the replaced program and the added file come before the entry
    // that fails, so both kinds of undoing are needed.
    ASSERT_TRUE(stage(installer, "Quorvan", "new program", 0755));
    ASSERT_TRUE(stage(installer, "added.txt", "added", 0));
    ASSERT_TRUE(stage(installer, "res/res.ext", "new pack", 0));
    // The last one's staged file is gone by the commit: its rename fails
    // after the first two are in place.
    fs::remove(folder() + "res/res.ext" + PackageInstaller::kStagedSuffix);
    EXPECT_FALSE(installer.commit());
    EXPECT_EQ(read("Quorvan"), "old program");
    EXPECT_EQ(modeOf("Quorvan"), 0755u);
    EXPECT_EQ(read("res/res.ext"), "old pack");
    EXPECT_FALSE(fs::exists(folder() + "added.txt")) << "a file the old build did not have goes again";
    EXPECT_TRUE(leftovers().empty());
    // A failed commit also empties the list of staged files.
    EXPECT_EQ(installer.stagedCount(), 0u);
}

TEST_F(PackageInstallerTest, AnEntryKeepsItsRecordedModeElseTheReplacedFilesElseAPlainOne)
{
    write("tool", "old", 0700);
    write("script", "old", 0750);
    PackageInstaller installer(folder());
    struct Case {
        const char* name;
        unsigned recorded;
        unsigned expected;
    };
    // The recorded mode wins over the one on disk: tool goes from 0700 to 0644. With 0 recorded,
    // script keeps its 0750, and fresh, which replaces nothing, gets 0644.
    const Case cases[] = {{"tool", 0644, 0644}, {"script", 0, 0750}, {"fresh", 0, 0644}, {"QuorvanFloater", 0755, 0755}};
    for (const Case& c : cases)
        ASSERT_TRUE(stage(installer, c.name, "new", c.recorded)) << c.name;
    ASSERT_TRUE(installer.commit());
    for (const Case& c : cases)
        EXPECT_EQ(modeOf(c.name), c.expected) << c.name;
}

TEST_F(PackageInstallerTest, ADiscardedPackageLeavesTheRunningVersionWhole)
{
    write("Quorvan", "old program", 0755);
    {
        PackageInstaller installer(folder());
        ASSERT_TRUE(stage(installer, "Quorvan", "new program", 0755));
        installer.discard();
        EXPECT_EQ(installer.stagedCount(), 0u);
        // A commit with nothing staged counts as a success.
        EXPECT_TRUE(installer.commit()) << "nothing left to put in place";
    }
    {
        // Gone without a commit: the same.
        PackageInstaller installer(folder());
        // Leaving the block destroys the installer with a file still staged; its destructor has to
        // clear that file away before the checks below.
        ASSERT_TRUE(stage(installer, "Quorvan", "new program", 0755));
    }
    EXPECT_EQ(read("Quorvan"), "old program");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PackageInstallerTest, NamesThatLeaveTheFolderAreRefused)
{
    // The installer's root is one level below the test folder, so "../outside" would land where
    // the last check can see it. The names cover a climb at the start, an absolute path, a climb
    // hidden behind a folder, and an empty name.
    PackageInstaller installer(folder() + "app/");
    for (const char* name : {"../outside", "/etc/passwd", "a/../../outside", ""})
        EXPECT_FALSE(stage(installer, name, "x", 0644)) << name;
    EXPECT_EQ(installer.stagedCount(), 0u);
    EXPECT_FALSE(fs::exists(folder() + "outside"));
}

TEST_F(PackageInstallerTest, AnEntryThatCannotBeWrittenFailsAndNothingIsLeftBeside)
{
    write("locked/file", "old");
    // Without write permission on the folder no new file can be made in it, so staging beside the
    // target fails.
    fs::permissions(folder() + "locked", fs::perms(0555));
    PackageInstaller installer(folder());
    // The result is kept and checked later, so that the permissions are back before the test can
    // end or be skipped.
    const bool written = stage(installer, "locked/file", "new", 0644);
    fs::permissions(folder() + "locked", fs::perms(0755));
    // Permission bits do not hold back the superuser, so the staging would succeed there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes anywhere";
    EXPECT_FALSE(written);
    EXPECT_EQ(read("locked/file"), "old");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PackageInstallerTest, ATargetThatCannotBeReplacedIsMovedAsideUnderTheBuildsName)
{
    // A folder where the package has a file: the rename over it fails.
    fs::create_directories(folder() + "Quorvan/inside");
    PackageInstaller installer(folder());
    // Staging succeeds although a folder holds the name, since the target is first touched by the
    // commit.
    ASSERT_TRUE(stage(installer, "Quorvan", "new program", 0755));
    ASSERT_TRUE(installer.commit());
    EXPECT_EQ(read("Quorvan"), "new program");
    EXPECT_TRUE(fs::is_directory(folder() + "Quorvan(1117)._old_"));

    // The moved-aside name is taken: the time goes into the next one.
    fs::remove(folder() + "Quorvan");
    fs::create_directories(folder() + "Quorvan/inside");
    // The same installer takes a second package after its commit.
    ASSERT_TRUE(stage(installer, "Quorvan", "newer program", 0755));
    ASSERT_TRUE(installer.commit());
    EXPECT_EQ(read("Quorvan"), "newer program");
    // Counts the names that start with "Quorvan(1117)_". The folder moved aside first has a dot
    // after the bracket, not an underscore, so only the one with the time counts.
    size_t aside = 0;
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        aside += entry.path().filename().string().rfind("Quorvan(1117)_", 0) == 0;
    EXPECT_EQ(aside, 1u);
}

// The time goes into the name only when the plain one is taken: with false it is left out, with
// true 1700000000 stands between the bracket and the suffix.
TEST(PackageInstallerNames, TheMovedAsideNameCarriesTheBuildAndWhenTakenTheTime)
{
    EXPECT_EQ(PackageInstaller::asideName("/p/Quorvan", false, 0), "/p/Quorvan(1117)._old_");
    EXPECT_EQ(PackageInstaller::asideName("/p/Quorvan", true, 1700000000), "/p/Quorvan(1117)_1700000000._old_");
}

}  // namespace
