/*
 * Runs the installer's worker functions on real files below a temporary home and checks the
 * folder, the record, the menu entries and the messages they leave. A job names the target folder,
 * the archive, the uninstaller program and the record path. From it installFiles unpacks the
 * archive and writes the list ExtractFile.txt and the record, and the removal steps then work from
 * that list and record. Shortcuts are made after the files, because they add Entry values to the
 * record that installFiles has written. The install progress is shared by the whole process, so
 * the fixture resets it before and after its tests.
 */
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
        // The redirection comes before anything else, so that the shortcuts and the record of a
        // test land in the temporary home and not in that of the user who runs the tests.
        pointUserFoldersAt(m_home.path());
        setInstallProgress(0.0f);
        // ExtractFile.txt has to repeat the order of these entries. The one-letter contents let a
        // test tell a freshly unpacked file from one that stood there before.
        writeZip(m_home.path("Main.zip"),
                 {{"crashsend", "c", 0755}, {"res.ext", "r", 0644}, {"Quorvan", "q", 0755}, {"QuorvanFloater", "f", 0755}});
        m_home.write("uninst-program", "u");
    }
    void TearDown() override { setInstallProgress(0.0f); }

    // Describes a plain installation into the folder; a test that replaces an earlier one sets
    // removeOld and oldFolder on the result. The message callback holds a pointer to the fixture,
    // so a job must not run after its test has ended.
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
    // Looks at the name itself with lstat and does not follow links. A link whose target is gone
    // still counts as existing, so a test can tell whether the link was removed apart from what it
    // points to.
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
    // The list holds the archive's names in archive order. The uninstaller and the list itself are
    // not in it, although both are written to the folder.
    EXPECT_EQ(readTextFile(folder + "/ExtractFile.txt"), "crashsend\nres.ext\nQuorvan\nQuorvanFloater\n");
    EXPECT_EQ(readWholeFile(folder + "/QuorvanFloater"), "f");
    EXPECT_FALSE(exists(folder + "/Main.zip"));
    struct stat info;
    ASSERT_EQ(stat((folder + "/uninstall").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions. The uninstaller has
    // to be executable in its new place, since UninstallString names it there.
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

// Bytes no compressor shrinks, so that they stand in the archive as they are.
std::string noise(size_t size)
{
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on every run. The unsigned product wraps at 32 bits, which
    // is well defined, and the shift by 16 skips the low bits, whose pattern repeats soon in such
    // a generator. The first step turns 12345 into 3554416254, and shifted and cut to eight bits
    // that gives the byte 0xDC.
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return bytes;
}

// Every way an installation fails: the message that tells what failed, and
// nothing of the new installation left, while an earlier one (elsewhere or
// in the same folder) stays whole.
TEST_F(InstallWorkerTest, AFailedInstallationSaysWhatFailedAndLeavesNothingBehind)
{
    const std::string damaged = m_home.path("damaged.zip");
    const std::string body = noise(4096);
    // The damaged entry stands between two good ones, so a file has already been unpacked when the
    // failure comes and has to be cleared away again.
    writeZip(damaged, {{"crashsend", "c", 0755}, {"Quorvan", body, 0755}, {"res.ext", "r"}});
    std::string bytes = readWholeFile(damaged);
    // The first 64 bytes of the body are enough to find where its data starts in the archive.
    // Offset 2000 lies well inside the 4096 bytes, so the flip harms the content and leaves the
    // archive's own structure readable. XOR with a value other than 0 is certain to change the
    // byte.
    const size_t at = bytes.find(body.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2000] = char(bytes[at + 2000] ^ 0x5A);
    m_home.write("damaged.zip", bytes);
    writeZip(m_home.path("escaping.zip"), {{"Quorvan", "q2"}, {"../escape", "x"}});
    m_home.write("not-a-zip.zip", "PK but nothing more");
    // A regular file stands where a parent folder would be needed. Creating a folder below it
    // fails even for root, whom permission bits would not stop.
    m_home.write("a-file", "x");
    const std::string unwritable = m_home.path("a-file/Quorvan");

    struct Case {
        const char* what;
        std::string payload;
        std::string folder;
        // When set, the failing job aims at the earlier installation's own folder, which must then
        // survive instead of being absent.
        bool sameFolderAsOld;
        std::string message;
    };
    // The three digits after this text tell the causes apart: 101 for a file that is no archive,
    // 102 for a damaged entry and 103 for a name that leaves the folder.
    const std::string kDamaged = "安装包已损坏，解压失败，错误代码";
    const std::vector<Case> cases{
        {"missing payload", m_home.path("missing.zip"), m_home.path("new"), false,
         "安装程序缺少安装包Main.zip，请重新下载安装程序!"},
        {"damaged entry", damaged, m_home.path("new"), false, kDamaged + "102，请重新下载安装程序!"},
        {"damaged entry, same folder", damaged, m_home.path("old"), true, kDamaged + "102，请重新下载安装程序!"},
        {"name leaving the folder", m_home.path("escaping.zip"), m_home.path("new"), false,
         kDamaged + "103，请重新下载安装程序!"},
        {"not an archive", m_home.path("not-a-zip.zip"), m_home.path("old"), true,
         kDamaged + "101，请重新下载安装程序!"},
        {"unwritable folder", m_home.path("Main.zip"), unwritable, false,
         "无法写入安装目录" + unwritable + "，请选择其他目录后重新安装!"},
    };
    const std::string old = m_home.path("old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        // Every case starts from a complete, recorded installation made anew. It must pass without
        // a message, because the messages were cleared before it and the check below expects
        // exactly one.
        InstallJob earlier = job(old);
        earlier.payloadArchive = m_home.path("Main.zip");
        ASSERT_TRUE(installFiles(earlier));
        const std::string oldList = readTextFile(old + "/ExtractFile.txt");

        InstallJob failing = job(c.folder);
        failing.payloadArchive = c.payload;
        failing.removeOld = true;
        failing.oldFolder = old;
        EXPECT_FALSE(installFiles(failing));
        EXPECT_EQ(m_messages, std::vector<std::string>{c.message});
        if (!c.sameFolderAsOld) {
            EXPECT_FALSE(exists(c.folder)) << "a half installation was left";
        }
        // Seen from the folder new, the entry ../escape would land here, directly in the temporary
        // home.
        EXPECT_FALSE(exists(m_home.path("escape")));
        EXPECT_FALSE(exists(old + "/Main.zip"));
        // The damaged archive would have listed crashsend, Quorvan and res.ext, so an unchanged
        // list shows that the failed attempt did not replace it.
        EXPECT_EQ(readTextFile(old + "/ExtractFile.txt"), oldList);
        for (const char* name : {"crashsend", "Quorvan", "res.ext", "QuorvanFloater", "uninstall"})
            EXPECT_TRUE(exists(old + "/" + name)) << name;
        EXPECT_EQ(readWholeFile(old + "/Quorvan"), "q");
        InstallRecord record;
        // The result of read needs no check of its own: a record that could not be read has no
        // InstDir equal to the old folder, so the next line fails.
        record.read(InstallRecord::defaultPath());
        EXPECT_EQ(record.value("InstDir"), old);
    }
}

TEST_F(InstallWorkerTest, ReplacingAnotherFolderRemovesOnlyWhatItsListNames)
{
    const std::string old = m_home.path("old");
    const std::string outside = m_home.write("precious", "keep me");
    os::makeFolders(old);
    for (const char* name : {"crashsend", "Quorvan", "uninstall"})
        m_home.write(std::string("old/") + name, "old");
    m_home.write("old/notes.txt", "mine");
    // The list names this link. Removing it must take away the link and leave the file it points
    // to.
    ASSERT_EQ(symlink(outside.c_str(), (old + "/link").c_str()), 0);
    // Three names lie in the folder, one climbs to the file precious beside it and one is
    // absolute. The uninstaller is not listed but has to go as well, and notes.txt is not listed
    // and has to stay.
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

TEST_F(InstallWorkerTest, AListNeverReachesOutsideItsFolder)
{
    const std::string folder = m_home.path("box/installed");
    // The subfolder has to exist, or a path such as sub/../../sentinel would lead nowhere and the
    // test would pass without proving anything.
    os::makeFolders(folder + "/sub");
    const std::string sentinel = m_home.write("box/sentinel", "outside");
    m_home.write("box/installed/Quorvan", "q");
    // A NUL ends the name where the system reads it: "..\0/sentinel" would
    // be checked as a harmless part and then walk to the parent.
    const std::vector<std::string> hostile{std::string("..\0/sentinel", 12), std::string("..\0", 3),
                                           std::string("sub/..\0/../sentinel", 19), "../sentinel",
                                           "sub/../../sentinel", sentinel, "..", "Quorvan"};
    std::string list;
    for (const std::string& name : hostile)
        list += name + "\n";
    ASSERT_TRUE(writeTextFile(folder + "/ExtractFile.txt", list));
    // Reading the list hands the names on unfiltered, NULs included, so the refusal has to happen
    // in removeInstalledFiles.
    ASSERT_EQ(installedFiles(folder), hostile);
    const std::vector<std::string> removed = removeInstalledFiles(folder, installedFiles(folder), {}, true);
    // Quorvan is the one listed name that is removed, and the list file follows it without being
    // named in itself.
    EXPECT_EQ(removed, (std::vector<std::string>{"Quorvan", "ExtractFile.txt"}));
    EXPECT_EQ(readWholeFile(sentinel), "outside");
    EXPECT_TRUE(exists(folder + "/sub"));
}

TEST_F(InstallWorkerTest, ReplacingTheSameFolderKeepsWhatTheNewOneWrote)
{
    const std::string folder = m_home.path("same");
    os::makeFolders(folder);
    m_home.write("same/retired", "old");
    m_home.write("same/Quorvan", "old");
    // The old list has one name the new archive lacks and one that it has too. The first must go,
    // while the second must stay with its new content, so removing the old files may not undo what
    // was just written.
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
    // The round without a desktop entry comes first; after the other one, a leftover entry would
    // spoil the check that none exists.
    for (bool onDesktop : {false, true}) {
        SCOPED_TRACE(onDesktop);
        ASSERT_TRUE(installFiles(job(folder)));
        createShortcuts(folder, onDesktop, InstallRecord::defaultPath());
        EXPECT_EQ(exists(desktopEntry), onDesktop);
        // The program's path stands in quotes, and the line feed in the search text makes sure
        // that nothing follows it on the line.
        EXPECT_NE(readWholeFile(menu + "Quorvan.desktop").find("Exec=\"" + folder + "/Quorvan\"\n"), std::string::npos);
        EXPECT_NE(readWholeFile(menu + "卸载Quorvan.desktop").find("/uninstall\""), std::string::npos);
        for (const std::string& entry : {menu + "Quorvan.desktop", menu + "卸载Quorvan.desktop"})
            EXPECT_NE(readWholeFile(entry).find("\nIcon=" + folder + "/Quorvan.png\n"), std::string::npos) << entry;
        InstallRecord record;
        record.read(InstallRecord::defaultPath());
        // The two menu entries are recorded in both rounds and the desktop entry is the third.
        // Installing again must start the entries afresh: if they piled up, the second round would
        // count five.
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
    // The foreign entry is added to the record in memory and not written back. Being recorded must
    // not be enough to get a file deleted, so removeDesktopEntries has to leave this one alone.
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
    // The user's file keeps the folder from being empty, so the installed files go while the
    // folder and the file stay.
    removeInstalledFiles(folder, installedFiles(folder), {}, true);
    EXPECT_EQ(readWholeFile(folder + "/notes.txt"), "mine");
    EXPECT_FALSE(exists(folder + "/Quorvan"));
}

TEST(InstallRecordTest, LineBreaksCannotAddValues)
{
    InstallRecord record;
    // The record keeps one name=value pair per line. Written as it is, this value would come back
    // as two pairs, the second setting AppPath.
    EXPECT_FALSE(record.add("InstDir", "/a\nAppPath=/evil"));
    // An equals sign in a name would be read back as the end of the name, giving the name In. In a
    // value it does no harm, because the first one on the line separates the two.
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
