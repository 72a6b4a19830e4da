#include "installer/InstallProgress.h"
#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "installer/TextFiles.h"
#include "installer/ZipFixture.h"
#include "os/Folders.h"
#include "os/UserDirs.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

class InstallWorkerTest : public testing::Test {
protected:
    void SetUp() override
    {
        pointUserFoldersAt(m_home.path());
        setInstallProgress(0.0f);
        writeZip(m_home.path("Main.zip"),
                 {{"crashsend", "c", 0755}, {"res.ext", "r", 0644}, {"Quorvan", "q", 0755}, {"QuorvanFloater", "f", 0755}});
        m_home.write("uninst-program", "u");
    }
    void TearDown() override { setInstallProgress(0.0f); }

    InstallJob job(const std::string& folder)
    {
        InstallJob made;
        made.folder = folder;
        made.payloadArchive = m_home.path("Main.zip");
        made.uninstallerProgram = m_home.path("uninst-program");
        made.recordPath = InstallRecord::defaultPath();
        made.showMessage = [this](const std::string& text) { m_messages.push_back(text); };
        return made;
    }
    static bool exists(const std::string& path)
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    TempFolder m_home;
    std::vector<std::string> m_messages;
};

TEST_F(InstallWorkerTest, FirstInstallationUnpacksListsAndRecords)
{
    const std::string folder = m_home.path("data/Tessal/Quorvan");
    ASSERT_TRUE(installFiles(job(folder)));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(readTextFile(folder + "/ExtractFile.txt"), "crashsend\nres.ext\nQuorvan\nQuorvanFloater\n");
    EXPECT_EQ(readWholeFile(folder + "/QuorvanFloater"), "f");
    EXPECT_FALSE(exists(folder + "/Main.zip"));
    struct stat info;
    ASSERT_EQ(stat((folder + "/uninstall").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    InstallRecord record;
    ASSERT_TRUE(record.read(InstallRecord::defaultPath()));
    EXPECT_EQ(record.value("InstDir"), folder);
    EXPECT_EQ(record.value("AppPath"), folder + "/Quorvan");
    EXPECT_EQ(record.value("UninstallString"), folder + "/uninstall");
    EXPECT_EQ(record.value("DisplayVersion"), "2.3.5.0");
    EXPECT_EQ(record.value("DisplayName"), "Quorvan");
    EXPECT_FLOAT_EQ(installProgress(), 1.0f);
}

TEST_F(InstallWorkerTest, AFailedExtractionLeavesNoUninstallerOrRecordAndKeepsTheOldInstallation)
{
    const std::string old = m_home.path("old");
    ASSERT_TRUE(installFiles(job(old)));
    writeZip(m_home.path("Main.zip"), {{"../escape", "x"}, {"Quorvan", "q2"}});
    InstallJob second = job(m_home.path("new"));
    second.removeOld = true;
    second.oldFolder = old;
    EXPECT_FALSE(installFiles(second));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "解压失败，错误代码103，请重新安装!");
    EXPECT_EQ(readTextFile(m_home.path("new/ExtractFile.txt")), "Quorvan\n");
    EXPECT_FALSE(exists(m_home.path("new/uninstall")));
    EXPECT_FALSE(exists(m_home.path("escape")));
    InstallRecord record;
    record.read(InstallRecord::defaultPath());
    EXPECT_EQ(record.value("InstDir"), old);
    EXPECT_EQ(readWholeFile(old + "/Quorvan"), "q");
}

TEST_F(InstallWorkerTest, ReplacingAnotherFolderRemovesOnlyWhatItsListNames)
{
    const std::string old = m_home.path("old");
    const std::string outside = m_home.write("precious", "keep me");
    os::makeFolders(old);
    for (const char* name : {"crashsend", "Quorvan", "uninstall"})
        m_home.write(std::string("old/") + name, "old");
    m_home.write("old/notes.txt", "mine");
    ASSERT_EQ(symlink(outside.c_str(), (old + "/link").c_str()), 0);
    writeTextFile(old + "/ExtractFile.txt", "crashsend\nQuorvan\nlink\n../precious\n/etc/passwd\n");
    InstallJob second = job(m_home.path("new"));
    second.removeOld = true;
    second.oldFolder = old;
    ASSERT_TRUE(installFiles(second));
    for (const char* gone : {"crashsend", "Quorvan", "uninstall", "link", "ExtractFile.txt"})
        EXPECT_FALSE(exists(old + "/" + gone)) << gone;
    EXPECT_EQ(readWholeFile(old + "/notes.txt"), "mine");
    EXPECT_EQ(readWholeFile(outside), "keep me");
    EXPECT_TRUE(exists("/etc/passwd"));
    EXPECT_EQ(readWholeFile(m_home.path("new/Quorvan")), "q");
}

TEST_F(InstallWorkerTest, ReplacingTheSameFolderKeepsWhatTheNewOneWrote)
{
    const std::string folder = m_home.path("same");
    os::makeFolders(folder);
    m_home.write("same/retired", "old");
    m_home.write("same/Quorvan", "old");
    writeTextFile(folder + "/ExtractFile.txt", "retired\nQuorvan\n");
    InstallJob again = job(folder);
    again.removeOld = true;
    again.oldFolder = folder;
    ASSERT_TRUE(installFiles(again));
    EXPECT_FALSE(exists(folder + "/retired"));
    EXPECT_EQ(readWholeFile(folder + "/Quorvan"), "q");
    EXPECT_TRUE(exists(folder + "/uninstall"));
    EXPECT_EQ(readTextFile(folder + "/ExtractFile.txt"), "crashsend\nres.ext\nQuorvan\nQuorvanFloater\n");
}

TEST_F(InstallWorkerTest, ShortcutsFollowTheDesktopBoxAndAreRecorded)
{
    const std::string folder = m_home.path("data/Tessal/Quorvan");
    const std::string desktopEntry = os::desktopFolder() + "/Quorvan.desktop";
    const std::string menu = os::userDataFolder() + "/applications/Quorvan-Tessal/";
    for (bool onDesktop : {false, true}) {
        SCOPED_TRACE(onDesktop);
        ASSERT_TRUE(installFiles(job(folder)));
        createShortcuts(folder, onDesktop, InstallRecord::defaultPath());
        EXPECT_EQ(exists(desktopEntry), onDesktop);
        EXPECT_NE(readWholeFile(menu + "Quorvan.desktop").find("Exec=\"" + folder + "/Quorvan\"\n"), std::string::npos);
        EXPECT_NE(readWholeFile(menu + "卸载Quorvan.desktop").find("/uninstall\""), std::string::npos);
        InstallRecord record;
        record.read(InstallRecord::defaultPath());
        EXPECT_EQ(record.values("Entry").size(), onDesktop ? 3u : 2u);
    }
}

TEST_F(InstallWorkerTest, UninstallingRemovesTheRecordedInstallation)
{
    const std::string folder = m_home.path("data/Tessal/Quorvan");
    ASSERT_TRUE(installFiles(job(folder)));
    createShortcuts(folder, true, InstallRecord::defaultPath());
    const std::string stranger = m_home.write("Desktop/other.desktop", "not ours");
    InstallRecord record;
    record.read(InstallRecord::defaultPath());
    record.add("Entry", stranger);
    removeDesktopEntries(record);
    removeInstalledFiles(folder, installedFiles(folder), {}, true);
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    EXPECT_FALSE(exists(os::userDataFolder() + "/applications/Quorvan-Tessal"));
    EXPECT_TRUE(exists(stranger));
}

TEST_F(InstallWorkerTest, UninstallingKeepsAFolderWithTheUsersFiles)
{
    const std::string folder = m_home.path("data/Tessal/Quorvan");
    ASSERT_TRUE(installFiles(job(folder)));
    m_home.write("data/Tessal/Quorvan/notes.txt", "mine");
    removeInstalledFiles(folder, installedFiles(folder), {}, true);
    EXPECT_EQ(readWholeFile(folder + "/notes.txt"), "mine");
    EXPECT_FALSE(exists(folder + "/Quorvan"));
}

TEST(InstallRecordTest, LineBreaksCannotAddValues)
{
    InstallRecord record;
    EXPECT_FALSE(record.add("InstDir", "/a\nAppPath=/evil"));
    EXPECT_FALSE(record.add("In=stDir", "/a"));
    EXPECT_TRUE(record.add("InstDir", "/a=b"));
    TempFolder temp;
    ASSERT_TRUE(record.write(temp.path("deep/install.record")));
    InstallRecord back;
    ASSERT_TRUE(back.read(temp.path("deep/install.record")));
    EXPECT_EQ(back.value("InstDir"), "/a=b");
    EXPECT_EQ(back.value("AppPath"), "");
}

}  // namespace
