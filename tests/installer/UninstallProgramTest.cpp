#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "installer/ZipFixture.h"
#include "os/Folders.h"
#include "os/UserDirs.h"
#include "support/SpawnedProgram.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace installer;

namespace {

bool exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

class UninstallProgramTest : public testing::Test {
protected:
    void SetUp() override { pointUserFoldersAt(m_home.path()); }
    TempFolder m_home;
};

TEST_F(UninstallProgramTest, TheInstalledUninstallerRemovesTheInstallation)
{
    writeZip(m_home.path("Main.zip"), {{"Quorvan", "q", 0755}, {"res/", "", 0755}, {"res/a", "a", 0644}});
    InstallJob job;
    job.folder = m_home.path("data/Tessal/Quorvan");
    job.payloadArchive = m_home.path("Main.zip");
    job.uninstallerProgram = UNINSTALL_PROGRAM;
    job.recordPath = InstallRecord::defaultPath();
    job.showMessage = [](const std::string& text) { ADD_FAILURE() << text; };
    ASSERT_TRUE(installFiles(job));
    createShortcuts(job.folder, true, job.recordPath);
    ASSERT_TRUE(exists(os::desktopFolder() + "/Quorvan.desktop"));

    SpawnedProgram uninstall({job.folder + "/uninstall"}, true);
    ASSERT_TRUE(uninstall.waitServing([] {}));
    EXPECT_EQ(uninstall.exitCode(), 0) << uninstall.output();
    EXPECT_FALSE(exists(job.folder));
    EXPECT_FALSE(exists(job.recordPath));
    EXPECT_FALSE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    EXPECT_FALSE(exists(os::userDataFolder() + "/applications/Quorvan-Tessal"));
    EXPECT_TRUE(exists(m_home.path("data/Tessal")));

    SpawnedProgram again({UNINSTALL_PROGRAM}, true);
    ASSERT_TRUE(again.waitServing([] {}));
    EXPECT_EQ(again.exitCode(), 1);
}

}  // namespace
