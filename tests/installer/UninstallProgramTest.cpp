/*
 * Starts the real uninstaller as a separate process against an installation below a temporary
 * home, and judges it by its exit code, its output and the files that remain. The fixture's
 * install() runs the worker and makes the shortcuts, which puts a copy of the uninstaller into the
 * folder; the tests then start that copy. Exit code 0 means that the installation was removed, 1
 * that there was none to remove, and 2 that one of its programs is still running.
 */
#include "floater/data/AutostartEntry.h"
#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "installer/ZipFixture.h"
#include "os/Folders.h"
#include "os/UserDirs.h"
#include "support/SpawnedProgram.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

// Does not follow links, so a name counts as existing even if it is a link to nothing.
bool exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

class UninstallProgramTest : public testing::Test {
protected:
    void SetUp() override { pointUserFoldersAt(m_home.path()); }

    // An installation of a small payload with its desktop entries.
    InstallJob install()
    {
        // The payload has no QuorvanFloater, which the tests below have to allow for. The folder
        // entry res/ comes before the file in it.
        writeZip(m_home.path("Main.zip"), {{"Quorvan", "q", 0755}, {"res/", "", 0755}, {"res/a", "a", 0644}});
        InstallJob job;
        job.folder = m_home.path("data/Tessal/Quorvan");
        job.payloadArchive = m_home.path("Main.zip");
        job.uninstallerProgram = UNINSTALL_PROGRAM;
        job.recordPath = InstallRecord::defaultPath();
        // A message means that the installation failed, so it is reported as a test failure
        // together with its text.
        job.showMessage = [](const std::string& text) { ADD_FAILURE() << text; };
        // ASSERT_TRUE cannot be used here, because it returns without a value and this method
        // returns the job.
        EXPECT_TRUE(installFiles(job));
        createShortcuts(job.folder, true, job.recordPath);
        return job;
    }

    TempFolder m_home;
};

TEST_F(UninstallProgramTest, TheUsersDataGoesOnlyWhenAskedFor)
{
    const InstallJob job = install();
    // The user's data in data/Quorvan lies apart from the installation in data/Tessal/Quorvan, so
    // removing one does not remove the other by itself.
    os::makeFolders(os::userDataFolder() + "/Quorvan/log");
    m_home.write("data/Quorvan/log/today.log", "mine");
    SpawnedProgram uninstall({job.folder + "/uninstall", "--remove-user-data"}, true);
    // The callback is empty because the test has nothing to do while the uninstaller runs. The
    // exit code and the output are read after this wait.
    ASSERT_TRUE(uninstall.waitServing([] {}));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.output();
    EXPECT_FALSE(exists(os::userDataFolder() + "/Quorvan"));
    EXPECT_FALSE(exists(job.folder));
    // The line feed right after the path makes sure that the folder itself is reported, and not
    // just a file inside it.
    EXPECT_NE(uninstall.output().find("removed " + os::userDataFolder() + "/Quorvan\n"), std::string::npos)
        << uninstall.output();
}

TEST_F(UninstallProgramTest, AProgramRunningFromTheFolderStopsItWithNothingRemoved)
{
    // One installation serves both rounds, which works because the uninstaller must leave it
    // untouched each time.
    const InstallJob job = install();
    for (const char* program : {"Quorvan", "QuorvanFloater"}) {
        SCOPED_TRACE(program);
        // The process table of the test's own: the program runs from the
        // installation; another copy elsewhere does not count.
        TempFolder proc;
        os::makeFolders(proc.path("7"));
        os::makeFolders(proc.path("8"));
        // The link's text is what counts here: QuorvanFloater is not in the payload and the copy
        // under /opt need not exist, so both links may lead nowhere.
        ASSERT_EQ(symlink((job.folder + "/" + program).c_str(), proc.path("7/exe").c_str()), 0);
        ASSERT_EQ(symlink("/opt/elsewhere/Quorvan", proc.path("8/exe").c_str()), 0);
        // Makes the uninstaller read this folder as its process table. It is declared after the
        // folder and so is undone before the folder is deleted.
        ScopedEnv table("QUORVAN_PROC_FOLDER", proc.path("").c_str());
        SpawnedProgram uninstall({job.folder + "/uninstall"}, true);
        ASSERT_TRUE(uninstall.waitServing([] {}));
        EXPECT_EQ(uninstall.exitCode(), 2);
        // The message has to name the program that was found, so that the user knows which one to
        // close.
        EXPECT_NE(uninstall.output().find(std::string(program) + "正在运行，未删除任何文件"), std::string::npos)
            << uninstall.output();
        EXPECT_TRUE(exists(job.folder + "/Quorvan"));
        EXPECT_TRUE(exists(job.folder + "/uninstall"));
        EXPECT_TRUE(exists(job.recordPath));
        EXPECT_TRUE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    }
}

TEST_F(UninstallProgramTest, TheFloatersAutostartEntryGoesOnlyWhenItStartsThisInstallation)
{
    const std::string autostart = os::userConfigFolder() + "/autostart/QuorvanFloater.desktop";
    for (bool ours : {false, true}) {
        SCOPED_TRACE(ours);
        // Installed anew in each round, because the uninstaller run at the end of a round removes
        // everything.
        const InstallJob job = install();
        os::makeFolders(os::userConfigFolder() + "/autostart");
        // The other copy's path contains a space, so the entry's command has to be read with its
        // quoting to be compared correctly.
        const std::string program = ours ? job.folder + "/QuorvanFloater" : "/opt/other copy/QuorvanFloater";
        m_home.write("config/autostart/QuorvanFloater.desktop", autostartEntryText(program));
        SpawnedProgram uninstall({job.folder + "/uninstall"}, true);
        ASSERT_TRUE(uninstall.waitServing([] {}));
        EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.output();
        EXPECT_EQ(exists(autostart), !ours);
        // Holds in both directions: the removal is reported when the entry goes, and not claimed
        // when it stays.
        EXPECT_EQ(uninstall.output().find("removed " + autostart) != std::string::npos, ours) << uninstall.output();
    }
}

TEST_F(UninstallProgramTest, TheInstalledUninstallerRemovesTheInstallation)
{
    const InstallJob job = install();
    // Checked beforehand, so that the entry's absence later proves a removal and not a shortcut
    // that was never made.
    ASSERT_TRUE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    // The client's own data stays, and the user is told so.
    os::makeFolders(os::userDataFolder() + "/Quorvan");
    m_home.write("data/Quorvan/settings.xml", "mine");

    // The program deletes its own file while it runs, which Linux allows: the content lives on
    // until the process ends.
    SpawnedProgram uninstall({job.folder + "/uninstall"}, true);
    ASSERT_TRUE(uninstall.waitServing([] {}));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.output();
    EXPECT_FALSE(exists(job.folder));
    EXPECT_FALSE(exists(job.recordPath));
    EXPECT_FALSE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    EXPECT_FALSE(exists(os::userDataFolder() + "/applications/Quorvan-Tessal"));
    // The parent folder stays even though nothing is left in it; the removal ends at the
    // installation folder.
    EXPECT_TRUE(exists(m_home.path("data/Tessal")));
    EXPECT_EQ(readWholeFile(m_home.path("data/Quorvan/settings.xml")), "mine");
    for (const std::string& told : {"removed " + job.folder + "/Quorvan", "removed " + job.folder + "/res/a",
                                    "removed " + os::desktopFolder() + "/Quorvan.desktop",
                                    "您的个人数据保留在" + os::userDataFolder() + "/Quorvan"})
        EXPECT_NE(uninstall.output().find(told), std::string::npos) << told << "\n" << uninstall.output();

    // Started from where it was built, since the installed copy is gone. Without a record it finds
    // nothing to remove and says so with exit code 1.
    SpawnedProgram again({UNINSTALL_PROGRAM}, true);
    ASSERT_TRUE(again.waitServing([] {}));
    EXPECT_EQ(again.exitCode(), 1);
}

}  // namespace
