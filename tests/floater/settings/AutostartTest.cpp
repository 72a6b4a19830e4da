/*
 * Covers the desktop entry that starts the program at login, first as text and then as a file. The
 * text tests write a program path into the Exec line and read it back; the two directions have to
 * undo each other. The file tests set, query and remove the entry below the configuration folder.
 * Whether autostart counts as set depends on which program asks, so copies of a probe program are
 * run from different folders beside the calls made in this process.
 */
#include "floater/data/AutostartEntry.h"
#include "floater/data/QuorvanData.h"
#include "os/FileIO.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(AutostartEntry, ExecQuotesAndEscapesOnlyWhatNeedsIt)
{
    struct Case {
        std::string program;
        std::string exec;
    };
    // Two layers of escaping meet here. Quoting puts a backslash before a quote, dollar, backtick
    // or backslash, and the string layer then doubles each backslash: one backslash in the path
    // becomes four, and a quote becomes two backslashes and a quote. A newline passes only the
    // string layer and stays a single \n. A percent sign is doubled but needs no quotes.
    const Case cases[] = {
        {"/opt/q/QuorvanFloater", "Exec=/opt/q/QuorvanFloater\n"},
        {"/opt/my q/QuorvanFloater", "Exec=\"/opt/my q/QuorvanFloater\"\n"},
        {"/opt/100%/Q", "Exec=/opt/100%%/Q\n"},
        {"/opt/a\"b$c`d/Q", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/Q\"\n"},
        {"/opt/back\\slash/Q", "Exec=\"/opt/back\\\\\\\\slash/Q\"\n"},
        {"/opt/new\nline/Q", "Exec=\"/opt/new\\nline/Q\"\n"},
    };
    for (const Case& c : cases) {
        const std::string entry = autostartEntryText(c.program);
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << c.program;
        // The newline in front and the one at the end of the expected text tie the match to a
        // whole line.
        EXPECT_NE(entry.find("\n" + c.exec), std::string::npos) << entry;
        EXPECT_EQ(autostartEntryProgram(entry), c.program) << entry;
    }
}

TEST(AutostartEntry, AWholeLongPathReadsBackEqual)
{
    // The path has 623 characters, with its blank near the end, so a fixed buffer or a cut at the
    // blank would show.
    const std::string program = "/opt/" + std::string(300, 'd') + "/" + std::string(300, 'e') + " f/QuorvanFloater";
    EXPECT_EQ(autostartEntryProgram(autostartEntryText(program)), program);
}

TEST(AutostartEntry, BrokenOrForeignEntriesNameNoProgram)
{
    // In order: nothing at all, no Exec line, Exec in a foreign group, a quote that never closes,
    // a backslash before a letter that needs none, and a percent sign followed by neither a second
    // one nor a field code.
    const char* entries[] = {
        "",
        "[Desktop Entry]\nName=QuorvanFloater\n",
        "[Other Group]\nExec=/opt/q/QuorvanFloater\n",
        "[Desktop Entry]\nExec=\"/opt/my q/QuorvanFloater\n",
        "[Desktop Entry]\nExec=\"/opt/\\q/QuorvanFloater\"\n",
        "[Desktop Entry]\nExec=/opt/q%/QuorvanFloater\n",
    };
    for (const char* entry : entries)
        EXPECT_EQ(autostartEntryProgram(entry), "") << entry;
    // Only the first word is the program; field codes and arguments after it are dropped.
    EXPECT_EQ(autostartEntryProgram("[Desktop Entry]\nExec=/opt/q/QuorvanFloater %u --tray\n"),
              "/opt/q/QuorvanFloater");
}

// A configuration folder of the test's own, and the entry removed after.
class AutostartTest : public testing::Test {
protected:
    AutostartTest() : m_config("XDG_CONFIG_HOME", m_root.path("config").c_str()) {}
    // Runs while m_config still exists, so the removal works on the test's own folder.
    void TearDown() override { QuorvanData::getInstance()->removeAutoStart(); }

    std::string entryPath() const { return m_root.path("config/autostart/QuorvanFloater.desktop"); }

    // Copies the probe program to the folder and runs it in the mode.
    std::string probe(const std::string& folder, const std::string& mode)
    {
        // The folder must end in a slash, because the name is appended as it is.
        const std::string path = m_root.path(folder) + "QuorvanFloater";
        // Copied once per folder, so later calls run the same file at the same path, which is what
        // the entry is compared with.
        if (os::pathKind(path) == os::PathKind::Missing) {
            std::filesystem::create_directories(m_root.path(folder));
            std::filesystem::copy_file(FLOATER_PROBE, path);
        }
        SpawnedProgram program({path, mode});
        EXPECT_TRUE(program.waitServing([] {}));
        return program.output();
    }

    // Has to stay before m_config, whose initialiser asks it for a path; members are built in the
    // order of declaration.
    TempFolder m_root;
    ScopedEnv m_config;
};

TEST_F(AutostartTest, IsSetForTheProgramThatSetItOnly)
{
    EXPECT_EQ(probe("app folder/", "is-autostart"), "0\n");
    EXPECT_EQ(probe("app folder/", "set-autostart"), "1\n");
    EXPECT_EQ(probe("app folder/", "is-autostart"), "1\n");
    EXPECT_EQ(autostartEntryProgram(readWholeFile(entryPath())), m_root.path("app folder/QuorvanFloater"));
    // The entry exists but names the other copy, so this copy sees 0, and so does the test process
    // itself.
    EXPECT_EQ(probe("elsewhere/", "is-autostart"), "0\n");
    EXPECT_FALSE(QuorvanData::getInstance()->isAutoStart());

    // Setting from a second copy takes the entry over without asking; the first copy then loses
    // its autostart.
    EXPECT_EQ(probe("elsewhere/", "set-autostart"), "1\n");
    EXPECT_EQ(probe("app folder/", "is-autostart"), "0\n");
    EXPECT_EQ(probe("elsewhere/", "remove-autostart"), "1\n");
    EXPECT_EQ(os::pathKind(entryPath()), os::PathKind::Missing);
    // Removing an entry that is already gone still counts as success.
    EXPECT_EQ(probe("elsewhere/", "remove-autostart"), "1\n");
}

TEST_F(AutostartTest, SetThenRemoveInThisProcess)
{
    QuorvanData* data = QuorvanData::getInstance();
    ASSERT_TRUE(data->setAutoStart());
    EXPECT_TRUE(data->isAutoStart());
    EXPECT_TRUE(data->setAutoStart());
    EXPECT_TRUE(data->isAutoStart());
    EXPECT_TRUE(data->removeAutoStart());
    EXPECT_FALSE(data->isAutoStart());
}

TEST_F(AutostartTest, AnUnwritableAutostartFolderGivesFalseAndLeavesNothing)
{
    // A plain file where the folder should be makes the write fail for root too, which permission
    // bits would not.
    const std::string blocker = m_root.write("config/autostart", "not a folder");
    QuorvanData* data = QuorvanData::getInstance();
    EXPECT_FALSE(data->setAutoStart());
    EXPECT_FALSE(data->isAutoStart());
    std::vector<os::FolderEntry> entries;
    // The listing would show a half-written or temporary file left beside the blocker.
    ASSERT_TRUE(os::listFolder(m_root.path("config"), &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "autostart");
    EXPECT_EQ(readWholeFile(blocker), "not a folder");
}

TEST_F(AutostartTest, WithoutAConfigurationVariableTheEntryGoesBelowHome)
{
    ScopedEnv home("HOME", m_root.path("home").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(autostartEntryPath(), m_root.path("home/.config/autostart/QuorvanFloater.desktop"));
    ASSERT_TRUE(QuorvanData::getInstance()->setAutoStart());
    EXPECT_EQ(os::pathKind(autostartEntryPath()), os::PathKind::File);
    // Removed here because TearDown runs after the two local variables are gone and may look in
    // another folder.
    EXPECT_TRUE(QuorvanData::getInstance()->removeAutoStart());
}

}  // namespace
