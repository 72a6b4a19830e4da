/*
 * Tests the questions put to the user before an installation and the worker thread that carries it
 * out. Each test sets the scene with an installation record in a temporary home and with links in
 * a made-up process table, then calls the check with scripted answers. The check asks through the
 * function it is given and, if it may go on, fills the job with the target folder and any old one
 * to remove. The tests compare both the texts shown and the job that results.
 */
#include "installer/InstallQuestions.h"
#include "installer/InstallRecord.h"
#include "installer/InstallThread.h"
#include "installer/TextFiles.h"
#include "installer/ZipFixture.h"
#include "os/Folders.h"
#include "os/FileIO.h"
#include "os/MessageChannel.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

const std::string kUnusableFolder = "所选目录无法安装，请选择其他目录";
const std::string kReplace = "已经安装了其他版本，必须先卸载才能继续安装当前版本？";
const std::string kRunning = "检测到Quorvan正在运行，请先关闭后重试，或者点击\"取消\"退出!";

class InstallQuestionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the default record path is asked for, so that a path taken from the user's
        // folders lies in the temporary home.
        pointUserFoldersAt(m_home.path());
        m_job.recordPath = InstallRecord::defaultPath();
        os::makeFolders(m_proc.path());
    }

    // Answers every message with the next of `answers` and keeps the texts.
    ShowMessage answering(std::vector<MessageAnswer> answers)
    {
        // The count of texts kept so far picks the answer, so m_shown must be cleared before a new
        // script starts: with one text left over, the script {Ok} would give Cancel at once. Past
        // its end a script gives Cancel, so with an empty one an unexpected question is refused as
        // well as recorded.
        return [this, answers](const std::string& text, MessageButtons) {
            m_shown.push_back(text);
            return m_shown.size() <= answers.size() ? answers[m_shown.size() - 1] : MessageAnswer::Cancel;
        };
    }
    void record(const std::string& folder, const std::string& version = "2.2.0.0")
    {
        InstallRecord old;
        old.add("InstDir", folder);
        old.add("DisplayVersion", version);
        ASSERT_TRUE(old.write(m_job.recordPath));
    }

    TempFolder m_home;
    TempFolder m_proc;  // an empty process table: no program of ours runs
    InstallJob m_job;
    std::vector<std::string> m_shown;
};

TEST_F(InstallQuestionsTest, AnUnusableFolderIsRefusedBeforeAnythingElse)
{
    // With this record in place a question about replacing would be due, yet only the folder
    // message may appear: the folder is judged first.
    record("/old");
    const std::string file = m_home.write("file", "x");
    for (const std::string& folder : {std::string(""), std::string("Tessal/Quorvan"), file + "/Quorvan"}) {
        SCOPED_TRACE(folder);
        m_shown.clear();
        EXPECT_FALSE(checkBeforeInstall(folder, &m_job, answering({MessageAnswer::Ok}), m_proc.path()));
        EXPECT_EQ(m_shown, std::vector<std::string>{kUnusableFolder});
        EXPECT_FALSE(m_job.removeOld);
    }
}

TEST_F(InstallQuestionsTest, AFreshFolderIsMadeAndTaken)
{
    const std::string folder = m_home.path("data/Tessal/Quorvan");
    EXPECT_TRUE(checkBeforeInstall(folder, &m_job, answering({}), m_proc.path()));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_EQ(m_job.folder, folder);
    EXPECT_FALSE(m_job.removeOld);
    // The check itself makes the folder, with its missing parents, before a worker has started.
    EXPECT_EQ(os::pathKind(folder), os::PathKind::Folder);
}

TEST_F(InstallQuestionsTest, AnEarlierInstallationIsReplacedOnlyOnOk)
{
    record(m_home.path("old"));
    const std::string folder = m_home.path("new");
    EXPECT_FALSE(checkBeforeInstall(folder, &m_job, answering({MessageAnswer::Cancel}), m_proc.path()));
    EXPECT_EQ(m_shown, std::vector<std::string>{kReplace});
    EXPECT_FALSE(m_job.removeOld);
    // A refusal leaves the job as it was, so the same job can go through the check again below.
    EXPECT_TRUE(m_job.folder.empty());
    m_shown.clear();
    EXPECT_TRUE(checkBeforeInstall(folder, &m_job, answering({MessageAnswer::Ok}), m_proc.path()));
    EXPECT_TRUE(m_job.removeOld);
    EXPECT_EQ(m_job.oldFolder, m_home.path("old"));
    EXPECT_EQ(m_job.folder, folder);
}

TEST_F(InstallQuestionsTest, TheSameVersionIsOfferedARepair)
{
    record(m_home.path("installed"), "2.3.5.0");
    const std::string folder = m_home.path("installed");
    EXPECT_TRUE(checkBeforeInstall(folder, &m_job, answering({MessageAnswer::Ok}), m_proc.path()));
    EXPECT_EQ(m_shown, std::vector<std::string>{"已经安装了Quorvan 2.3.5.0，是否重新安装以修复当前安装？"});
    // A repair is a replacement too: the old folder is marked for removal although it is also the
    // one installed to.
    EXPECT_TRUE(m_job.removeOld);
    EXPECT_EQ(m_job.oldFolder, folder);
}

TEST_F(InstallQuestionsTest, ARecordNamingNoUsableFolderAsksNothing)
{
    // The second path is absolute but climbs out of its start: /home/u/../../etc is /etc. Removing
    // by such a record would reach foreign files, so it counts as no earlier installation.
    for (const std::string& recorded : {std::string("relative/Quorvan"), std::string("/home/u/../../etc")}) {
        SCOPED_TRACE(recorded);
        record(recorded);
        m_shown.clear();
        EXPECT_TRUE(checkBeforeInstall(m_home.path("new"), &m_job, answering({}), m_proc.path()));
        EXPECT_TRUE(m_shown.empty());
        EXPECT_FALSE(m_job.removeOld);
    }
}

TEST_F(InstallQuestionsTest, ARunningProgramIsAskedAboutUntilCancelled)
{
    TempFolder proc;
    os::makeFolders(proc.path("7"));
    ASSERT_EQ(symlink("/somewhere/quorvan", proc.path("7/exe").c_str()), 0);
    // Each Retry searches again. The link stays in place, so the program is found all three times,
    // and only Cancel ends the loop, with a refusal.
    EXPECT_FALSE(checkRunningPrograms(answering({MessageAnswer::Retry, MessageAnswer::Retry, MessageAnswer::Cancel}),
                                      {"/somewhere"}, proc.path("")));
    EXPECT_EQ(m_shown, (std::vector<std::string>{kRunning, kRunning, kRunning}));
    // A failed search is no running program: nothing is asked.
    m_shown.clear();
    EXPECT_TRUE(checkRunningPrograms(answering({}), {"/somewhere"}, proc.path("missing")));
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(InstallQuestionsTest, OnlyACopyInTheFolderInstalledToOrReplacedBlocks)
{
    record(m_home.path("old"));
    os::makeFolders(m_proc.path("7"));
    const std::string elsewhere = "/opt/someone-else/Quorvan";
    ASSERT_EQ(symlink(elsewhere.c_str(), m_proc.path("7/exe").c_str()), 0);
    // The copy running in a foreign folder does not count, so the question about replacing is the
    // only one.
    EXPECT_TRUE(checkBeforeInstall(m_home.path("new"), &m_job, answering({MessageAnswer::Ok}), m_proc.path()));
    EXPECT_EQ(m_shown, std::vector<std::string>{kReplace});

    struct Case {
        std::string runningFrom;
        bool blocks;
    };
    for (const Case& c : {Case{m_home.path("new"), true}, Case{m_home.path("old"), true},
                          Case{m_home.path("other"), false}}) {
        SCOPED_TRACE(c.runningFrom);
        // symlink() fails where a name already exists, so the link of the case before has to go
        // first.
        unlink(m_proc.path("7/exe").c_str());
        ASSERT_EQ(symlink((c.runningFrom + "/Quorvan").c_str(), m_proc.path("7/exe").c_str()), 0);
        m_shown.clear();
        EXPECT_EQ(checkBeforeInstall(m_home.path("new"), &m_job,
                                     answering({MessageAnswer::Ok, MessageAnswer::Cancel}), m_proc.path()),
                  !c.blocks);
        // Replacing is asked about in each case and answered with Ok. A blocking copy adds a
        // second message, answered with Cancel: two texts against one.
        EXPECT_EQ(m_shown.size(), c.blocks ? 2u : 1u);
    }
}

TEST_F(InstallQuestionsTest, ARunningFloaterIsAskedToClose)
{
    std::vector<uint32_t> received;
    os::MessageChannel floater;
    ASSERT_TRUE(floater.open("QuorvanFloater", [&](const os::ChannelMessage& message) {
        received.push_back(message.id);
        return int64_t(0);
    }));
    // The process table is empty, so nothing is asked, but the floater is still sent its message
    // over the channel.
    EXPECT_TRUE(checkRunningPrograms(answering({}), {m_home.path()}, m_proc.path()));
    // The message is handed over only while the channel is polled. The wait ends with the first
    // one, or after 200 rounds of 5 ms, about a second.
    for (int i = 0; i < 200 && received.empty(); ++i) {
        floater.poll();
        usleep(5000);
    }
    EXPECT_EQ(received, std::vector<uint32_t>{1027});
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(InstallQuestionsTest, NoOneToAnswerTakesTheSafeAnswer)
{
    // Retry as the unattended answer would keep the search for a running program going for as long
    // as that program runs, so RetryCancel has to give Cancel.
    ScopedEnv headless("QUORVAN_HEADLESS", "1");
    struct Case {
        MessageButtons buttons;
        MessageAnswer answer;
    };
    // Unanswered, an earlier installation is kept: OK/Cancel takes Cancel.
    for (const Case& c : {Case{MessageButtons::Ok, MessageAnswer::Ok}, Case{MessageButtons::OkCancel, MessageAnswer::Cancel},
                          Case{MessageButtons::YesNo, MessageAnswer::Yes},
                          Case{MessageButtons::RetryCancel, MessageAnswer::Cancel}})
        EXPECT_EQ(showMessage("text", c.buttons), c.answer) << int(c.buttons);
}

TEST_F(InstallQuestionsTest, TheWorkerThreadInstallsAndIsWaitedFor)
{
    writeZip(m_home.path("Main.zip"), {{"Quorvan", "q", 0755}});
    m_job.folder = m_home.path("data/Tessal/Quorvan");
    m_job.payloadArchive = m_home.path("Main.zip");
    m_job.uninstallerProgram = m_home.write("uninst", "u");
    m_job.showMessage = [](const std::string&) {};
    {
        InstallThread thread;
        ASSERT_TRUE(thread.start(m_job));
        // One thread object takes one job. The refusal must hold whether or not the first job is
        // already done, as nothing has waited for it yet.
        EXPECT_FALSE(thread.start(m_job));
        thread.wait();
        EXPECT_TRUE(thread.finished());
        EXPECT_TRUE(thread.succeeded());
    }
    EXPECT_EQ(readWholeFile(m_job.folder + "/Quorvan"), "q");
    m_job.payloadArchive = m_home.path("missing.zip");
    InstallThread failing;
    // A missing archive does not stop the start. The failure shows only in succeeded(), once the
    // worker has been waited for.
    ASSERT_TRUE(failing.start(m_job));
    failing.wait();
    EXPECT_FALSE(failing.succeeded());
}

}  // namespace
