/*
 * Tests what is looked at before an installation: whether the folder can be used, how much space
 * is free there, and whether the program is running from given folders. The free-space figure and
 * the process table are handed in, so a nearly full disk or a running program is set up with a
 * plain number or a symbolic link. A few checks use the real disk and the real process table
 * instead.
 */
#include "installer/InstallChecks.h"
#include "os/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

const std::string kUnusable = "所选目录无法安装，请选择其他目录";
const std::string kTooFull = "硬盘空间小于100m，请清理空间";

TEST(InstallChecks, FolderAndFreeSpaceInThatOrder)
{
    TempFolder temp;
    const std::string file = temp.write("file", "x");
    struct Case {
        std::string folder;
        int64_t freeMB;
        std::string problem;
    };
    // The relative folder with 0 MB free must be reported as unusable, which shows that the folder
    // is judged before the space. 99 MB is too little and 100 is just enough. Folders still to be
    // made, such as a/b/Quorvan, are accepted, but not one below a regular file.
    for (const Case& c : std::vector<Case>{{"", 500, kUnusable},
                                           {"relative/Quorvan", 0, kUnusable},
                                           {file + "/Quorvan", 500, kUnusable},
                                           {temp.path("a/b/Quorvan"), 99, kTooFull},
                                           {temp.path("a/b/Quorvan"), 100, ""},
                                           {temp.path(""), 4000, ""}}) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(installFolderProblem(c.folder, [&](const std::string&) { return c.freeMB; }), c.problem);
    }
}

TEST(InstallChecks, FreeSpaceComesFromTheNearestExistingFolder)
{
    TempFolder temp;
    EXPECT_GT(getFreeDiskMB(temp.path("not/yet/made")), 0);
    EXPECT_EQ(getFreeDiskMB(temp.path("not/yet/made")), getFreeDiskMB(temp.path("")));
}

class ProcessSearchTest : public testing::Test {
protected:
    // Builds an entry as /proc has it, a folder named by the id with an "exe" link. The link's
    // target need not exist. A failed ASSERT leaves only this helper, not the test that called it.
    void process(const std::string& id, const std::string& exe)
    {
        os::makeFolders(m_proc.path(id));
        ASSERT_EQ(symlink(exe.c_str(), m_proc.path(id + "/exe").c_str()), 0);
    }
    TempFolder m_proc;
};

TEST_F(ProcessSearchTest, MatchesTheProgramFileNameInAnyCaseInTheFoldersGiven)
{
    process("12", "/opt/other/Floater");
    // Linux adds " (deleted)" to the link once a running program's file is removed. The program
    // must still be found by its plain name.
    process("40", "/home/u/Tessal/Quorvan (deleted)");
    process("41", "/home/v/Tessal/Quorvan");
    // Not a process number, so the search for this name in /usr/bin must find nothing.
    process("self", "/usr/bin/quorvan-not-a-process");
    struct Case {
        std::string name;
        std::vector<std::string> folders;
        int32_t result;
    };
    const std::vector<std::string> installed{"/home/u/Tessal"};
    // A folder matches only if the program lies directly in it: /home/u does not cover
    // /home/u/Tessal. A slash at its end makes no difference.
    for (const Case& c : std::vector<Case>{{"Quorvan", installed, kProcessFound},
                                           {"qUORVAN", installed, kProcessFound},
                                           {"Quorvan", {"/home/u/Tessal/"}, kProcessFound},
                                           {"Quorvan", {"/elsewhere", "/home/v/Tessal"}, kProcessFound},
                                           {"Quorvan", {"/home/u"}, kProcessNotFound},
                                           {"Quorvan", {}, kProcessNotFound},
                                           {"Tessal", {"/home/u"}, kProcessNotFound},
                                           {"quorvan-not-a-process", {"/usr/bin"}, kProcessNotFound},
                                           {"Quorvan (deleted)", installed, kProcessNotFound},
                                           {"", installed, kProcessBadName},
                                           {std::string(260, 'q'), installed, kProcessBadName}}) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.folders.size()));
        EXPECT_EQ(findRunningProcess(c.name, c.folders, m_proc.path("")), c.result);
    }
}

TEST_F(ProcessSearchTest, AnUnreadableProcessTableIsNotRunning)
{
    EXPECT_EQ(findRunningProcess("Quorvan", {"/"}, m_proc.path("missing")), kProcessListUnreadable);
    // With no table given, the system's own is searched, where this test is itself a running
    // program.
    EXPECT_EQ(findRunningProcess(os::programFileName(), {os::programFolder()}), kProcessFound);
}

}  // namespace
